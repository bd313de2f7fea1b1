#include "app/sample_saves.h"

#include <vector>

#include "app/product_messages.h"
#include "link/log_list.h"
#include "platform/cp1252.h"
#include "platform/xlsx_store.h"

namespace SampleSaves {
namespace {

// The workbook's file as the message panel names it, short enough for its width: the samples
// folder and the file's name.
std::string ShortName(const std::filesystem::path& file) {
  return Cp1252::FromUtf8((file.parent_path().filename() / file.filename()).string());
}

}  // namespace

void Save(XlsxStore& store, bool force, const TShowMessage& showMessage) {
  const std::vector<std::string> failed = store.SaveDue(force);
  for (const std::string& name : failed)
    SharedUtils::LogList.push_back("SaveWorkbook " + name + SharedUtils::SuccessText(false));

  if (force) {
    // The last save: what it could not write is lost.
    for (const std::string& name : failed) {
      const std::string text = "The last samples could not be saved to " +
                               Cp1252::FromUtf8(store.FileOf(name).string()) + ": " +
                               Cp1252::FromUtf8(store.LastSaveOf(name).error) +
                               ". Those taken since its last save are lost.";
      // The box goes to standard error too when the program ends on a signal.
      ProductMessages::ShowBox(text, MessageIcon::Exclamation);
    }
    return;
  }

  for (const XlsxStore::SaveNotice& notice : store.TakeSaveNotices()) {
    const auto text = [&notice](const std::string& file) {
      return notice.status.ok
                 ? "Samples saved to " + file + " again"
                 : "Samples not saved to " + file + ": " + Cp1252::FromUtf8(notice.status.error);
    };
    ProductMessages::ToStandardError(text(Cp1252::FromUtf8(notice.file.string())));
    if (showMessage)
      showMessage(text(ShortName(notice.file)));
  }
}

}  // namespace SampleSaves
