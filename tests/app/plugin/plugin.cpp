// A plug-in library as a lab would write one, in variants chosen at build time
// (PLUGIN_VARIANT): its element type derives from the program's element base and is handed over
// through the AddLinkType export.
#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>

#include "recipe/plugin_api.h"
#include "recipe/std_link.h"

namespace {

// The plug-in's element: a plain element with its own type.
class TPluginLink final : public TStdLink {
 public:
  explicit TPluginLink(ILinkOwner* owner) : TStdLink(owner) { Creator = "Plug-in element"; }
  TStdLink* NewLink(ILinkOwner* owner) override { return new TPluginLink(owner); }
};

// Some variants hand over no factory or no name.
[[maybe_unused]] TStdLink* MakePluginLink(ILinkOwner* owner) {
  return new TPluginLink(owner);
}

// The name as a length byte and its characters.
[[maybe_unused]] void WriteName(unsigned char* buffer, std::string_view name) {
  buffer[0] = static_cast<unsigned char>(name.size());
  std::copy(name.begin(), name.end(), buffer + 1);
}

}  // namespace

#define PLUGIN_good 1
#define PLUGIN_noexport 2
#define PLUGIN_nullfactory 3
#define PLUGIN_longname 4
#define PLUGIN_waveform 5
#define PLUGIN_throwing 6
#define PLUGIN_throwingodd 7
#define PLUGIN_CONCAT(a, b) a##b
#define PLUGIN_KIND(v) PLUGIN_CONCAT(PLUGIN_, v)

#if PLUGIN_KIND(PLUGIN_VARIANT) != PLUGIN_noexport
extern "C" __attribute__((visibility("default"))) void AddLinkType(
    unsigned char* NameBuffer, std::int32_t MaxLength, const std::type_info* RecipeWindowClass,
    void* AppWindow, TLinkFactory* FactoryOut) {
  (void)AppWindow;
  // The program hands its recipe window's type and a zeroed buffer.
  if (RecipeWindowClass == nullptr || MaxLength != 255 || NameBuffer[0] != 0 ||
      *FactoryOut != nullptr)
    throw std::runtime_error("bad arguments");
#if PLUGIN_KIND(PLUGIN_VARIANT) == PLUGIN_good
  WriteName(NameBuffer, "Pl\xE4ting & Co");  // "ä" as Windows-1252 byte
  *FactoryOut = MakePluginLink;
#elif PLUGIN_KIND(PLUGIN_VARIANT) == PLUGIN_nullfactory
  WriteName(NameBuffer, "Nothing");
#elif PLUGIN_KIND(PLUGIN_VARIANT) == PLUGIN_longname
  WriteName(NameBuffer, std::string(254, 'L') + "Z");
  *FactoryOut = MakePluginLink;
#elif PLUGIN_KIND(PLUGIN_VARIANT) == PLUGIN_waveform
  WriteName(NameBuffer, "Waveform");
  *FactoryOut = MakePluginLink;
#elif PLUGIN_KIND(PLUGIN_VARIANT) == PLUGIN_throwing
  throw std::runtime_error("The plug-in failed");
#elif PLUGIN_KIND(PLUGIN_VARIANT) == PLUGIN_throwingodd
  throw 42;
#endif
}
#endif
