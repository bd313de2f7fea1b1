// Obsolete experiment files (".exp"): any file converts without harm, and a converted file is
// exactly what the program writes for the recipe it reads back: opened, saved and opened again,
// it is the same file and the same recipe.
#include <fstream>
#include <iterator>

#include "fuzz/recipe_fixture.h"
#include "recipe/file_filter_unit.h"
#include "tests/support/recipe_snapshot.h"

namespace {

std::string ReadBytes(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static RecipeFixture fixture;
  const std::string exp =
      FuzzSupport::WriteFile("in.exp", std::string_view(reinterpret_cast<const char*>(data), size))
          .string();
  const std::string converted = FileFilterUnit::ConvertedFileName(exp);
  const std::string saved = (FuzzSupport::ProgramFolder() / "saved.vorn").string();
  std::filesystem::remove(converted);
  if (!FileFilterUnit::ConvertObsoleteFile(exp))
    return 0;

  TRecipe& recipe = fixture.NewRecipe();
  if (!recipe.LoadFromFile(converted))
    FuzzSupport::Fail("a converted file does not open", ReadBytes(converted));
  const std::string read = RecipeSnapshot(recipe);
  if (!recipe.SaveToFile(saved))
    return 0;
  if (ReadBytes(saved) != ReadBytes(converted))
    FuzzSupport::Fail("a converted file reads back as another recipe",
                      ReadBytes(converted) + "---\n" + ReadBytes(saved));
  TRecipe& again = fixture.NewRecipe();
  if (!again.LoadFromFile(saved))
    FuzzSupport::Fail("a saved converted recipe does not open", ReadBytes(saved));
  if (RecipeSnapshot(again) != read)
    FuzzSupport::Fail("a saved converted recipe reads back as another recipe",
                      read + "---\n" + RecipeSnapshot(again));
  return 0;
}
