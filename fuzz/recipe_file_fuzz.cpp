// Recipe text files: any file loads without harm, and a loaded recipe saves to a file that loads
// and saves to the same bytes again: the same recipe.
#include <fstream>
#include <iterator>

#include "fuzz/recipe_fixture.h"

namespace {

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static RecipeFixture fixture;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::filesystem::path in = FuzzSupport::WriteFile("in.vorn", bytes);
  const std::string first = (FuzzSupport::ProgramFolder() / "first.vorn").string();
  const std::string second = (FuzzSupport::ProgramFolder() / "second.vorn").string();

  TRecipe& recipe = fixture.NewRecipe();
  if (!recipe.LoadFromFile(in.string()) || !recipe.SaveToFile(first))
    return 0;
  TRecipe& again = fixture.NewRecipe();
  if (!again.LoadFromFile(first))
    FuzzSupport::Fail("a saved recipe does not load", ReadBytes(first));
  if (!again.SaveToFile(second))
    return 0;
  if (ReadBytes(first) != ReadBytes(second))
    FuzzSupport::Fail("a saved recipe reads back as another recipe",
                      ReadBytes(first) + "---\n" + ReadBytes(second));
  return 0;
}
