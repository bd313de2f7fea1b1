// The previous binary recipe format: the record reader and each element's binary load on any
// bytes. A short record is a file read error (EFileRead), never anything worse.
#include <sstream>

#include "fuzz/recipe_fixture.h"
#include "recipe/binary_records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static RecipeFixture fixture;
  if (size == 0)
    return 0;
  TRecipe& owner = fixture.NewRecipe();
  std::istringstream in(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  TBinaryRecordReader reader(in);
  try {
    switch (data[0] % 4) {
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
      default:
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
  return 0;
}
