#include "app/sample_saves.h"

#include <cstdio>
#include <vector>

#include "link/log_list.h"
#include "platform/cp1252.h"
#include "platform/prompter.h"
#include "platform/xlsx_store.h"

namespace SampleSaves {
namespace {

std::string Where(const std::string& name, const std::filesystem::path& file) {
  return "Workbook " + name + " (" + Cp1252::FromUtf8(file.string()) + ")";
}

void ToStandardError(const std::string& text) {
  std::fprintf(stderr, "Kestrum: %s\n", Cp1252::ToUtf8(text).c_str());
}

}  // namespace

void Save(XlsxStore& store, bool force, const TShowMessage& showMessage) {
  const std::vector<std::string> failed = store.SaveDue(force);
  for (const std::string& name : failed)
    SharedUtils::LogList.push_back("SaveWorkbook " + name + SharedUtils::SuccessText(false));

  if (force) {
    // The last save: what it could not write is lost.
    for (const std::string& name : failed) {
      const std::string text = Where(name, store.FileOf(name)) + " could not be saved: " +
                               Cp1252::FromUtf8(store.LastSaveOf(name).error) +
                               ". The samples taken since its last save are lost.";
      ToStandardError(text);
      MessageRequest request;
      request.caption = "Kestrum";
      request.text = text;
      request.icon = MessageIcon::Exclamation;
      request.buttons = mbOk;
      Prompter::Current().Message(request);
    }
    return;
  }

  for (const XlsxStore::SaveNotice& notice : store.TakeSaveNotices()) {
    const std::string where = Where(notice.name, notice.file);
    const std::string text =
        notice.status.ok
            ? where + " is saved: every sample is in the file."
            : where + " cannot be saved: " + Cp1252::FromUtf8(notice.status.error) +
                  ". The samples are kept and saved once it can be; they are lost if the "
                  "program ends first.";
    ToStandardError(text);
    if (showMessage)
      showMessage(text);
  }
}

}  // namespace SampleSaves
