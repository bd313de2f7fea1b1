#include "app/sample_saves.h"

#include <string>

#include "link/log_list.h"
#include "platform/xlsx_store.h"

namespace SampleSaves {

void Save(XlsxStore& store, bool force) {
  for (const std::string& name : store.SaveDue(force))
    SharedUtils::LogList.push_back("SaveWorkbook " + name + SharedUtils::SuccessText(false));
}

}  // namespace SampleSaves
