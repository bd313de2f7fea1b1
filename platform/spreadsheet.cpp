/*
 * Supplies a spreadsheet application that refuses to connect or give workbooks, and maps the
 * user's locale variables onto a locale id by POSIX name prefix.
 */
#include "platform/spreadsheet.h"

#include <clocale>
#include <cstdlib>
#include <string_view>

namespace {

struct LocaleEntry {
  std::string_view prefix;
  TLocaleId id;
};

// The locales this program is likely to meet, by their POSIX names.
constexpr LocaleEntry Locales[] = {
    {"en_US", 0x0409}, {"en_GB", 0x0809}, {"de_DE", 0x0407}, {"de_AT", 0x0C07},
    {"de_CH", 0x0807}, {"fr_FR", 0x040C}, {"nl_NL", 0x0413}, {"it_IT", 0x0410},
    {"es_ES", 0x0C0A}, {"sv_SE", 0x041D}, {"da_DK", 0x0406}, {"fi_FI", 0x040B},
};

// Without a spreadsheet application nothing attaches.
class NoApplication final : public ISpreadsheetApplication {
 public:
  // Only Connect and the workbook calls throw; the setters do nothing and the count is 0, so code
  // that never connects sees an empty application.
  void Connect(TConnectKind) override { throw ESpreadsheet("No spreadsheet application"); }
  void SetDefaultFilePath(const std::filesystem::path&, TLocaleId) override {}
  void SetVisible(bool, TLocaleId) override {}
  int WorkbookCount() override { return 0; }
  ISpreadsheetWorkbook& Workbook(int) override { throw ESpreadsheet("No workbook"); }
  ISpreadsheetWorkbook& AddWorkbook(const std::optional<std::filesystem::path>&,
                                    TLocaleId) override {
    throw ESpreadsheet("No workbook");
  }
};

}  // namespace

ISpreadsheetApplication& NoSpreadsheetApplication() {
  // A single function-local instance, shared by every caller and built on first use.
  static NoApplication none;
  return none;
}

TLocaleId UserDefaultLocaleId() {
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0')
      continue;
    const std::string_view name(value);
    for (const LocaleEntry& entry : Locales)
      if (name.substr(0, entry.prefix.size()) == entry.prefix)
        return entry.id;
    // Only the first non-empty variable decides: LC_ALL=C with LANG=de_DE gives the fallback, the
    // same id as the en_US entry, while "de_AT.UTF-8" matches de_AT by prefix.
    break;
  }
  return 0x0409;
}
