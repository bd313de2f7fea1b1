// The previous binary recipe format: the record reader and each element's binary load on any
// bytes (a short record is a file read error, EFileRead, never anything worse); and whole files,
// whose recipe saved as text reads back as the same recipe.
#include <fstream>
#include <iterator>
#include <sstream>

#include "fuzz/recipe_fixture.h"
#include "recipe/binary_records.h"
#include "tests/support/recipe_snapshot.h"

namespace {

void ReadRecords(const std::uint8_t* data, std::size_t size, RecipeFixture& fixture) {
  TRecipe& owner = fixture.NewRecipe();
  std::istringstream in(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  TBinaryRecordReader reader(in);
  try {
    switch (data[0] % 5) {
      case 0: {
        TDeviceLink link(&owner);
        link.LoadFromBinary(reader);
        break;
      }
      case 1: {
        TOutputLink link(&owner);
        link.LoadFromBinary(reader);
        break;
      }
      case 2: {
        TWaveformLink link(&owner);
        link.LoadFromBinary(reader);
        break;
      }
      case 3:
        // The reader's own operations, in an order the bytes choose.
        for (std::size_t i = 1; i < size && in; ++i) {
          switch (data[i] % 5) {
            case 0:
              reader.ReadByte();
              break;
            case 1:
              reader.ReadInt16();
              break;
            case 2:
              reader.ReadUInt16();
              break;
            case 3:
              reader.ReadInt32();
              break;
            default:
              if (reader.ReadTextBlock().size() >= TBinaryRecordReader::TextBlockSize)
                FuzzSupport::Fail("a text block longer than its block");
          }
        }
    }
  } catch (const EFileRead&) {
    // A short record.
  }
}

std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A binary file of the bytes after the header block and a version read: what it reads as is
// saved as text, and the text reads back as the same recipe.
void RoundTrip(const std::uint8_t* data, std::size_t size, RecipeFixture& fixture) {
  std::string bytes(256, '\0');
  bytes += std::string("\x03\x01\x00\x00", 4);
  bytes.append(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::filesystem::path in = FuzzSupport::WriteFile("in.bin", bytes);
  const std::string text = (FuzzSupport::ProgramFolder() / "text.vorn").string();
  TRecipe& recipe = fixture.NewRecipe();
  if (!recipe.LoadFromFile(in.string()))
    return;
  const std::string read = RecipeSnapshot(recipe);
  if (!recipe.SaveToFile(text))
    return;
  TRecipe& again = fixture.NewRecipe();
  if (!again.LoadFromFile(text))
    FuzzSupport::Fail("a binary recipe saved as text does not load", ReadBytes(text));
  if (RecipeSnapshot(again) != read)
    FuzzSupport::Fail("a binary recipe saved as text reads back as another recipe",
                      read + "---\n" + RecipeSnapshot(again));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static RecipeFixture fixture;
  if (size == 0)
    return 0;
  if (data[0] % 5 == 4)
    RoundTrip(data, size, fixture);
  else
    ReadRecords(data, size, fixture);
  return 0;
}
