/*
 * Builds the device and output dialogs under the main window and installs lambdas that route the
 * edits of DeviceLinks and OutLink to the dialogs' Execute.
 */
#include "recipe/ui/link_editors.h"

#include "recipe/device_links.h"
#include "recipe/out_link.h"

LinkEditors::LinkEditors(QWidget* mainWindow)
    : deviceDlg_(new TDeviceDlg(mainWindow)), outDialog_(new TOutDialog(mainWindow)) {
  DeviceLinks::SetDeviceDlg(
      [dialog = deviceDlg_.data()](std::vector<std::string>& commandLines,
                                   const std::vector<std::string>& replyLines) {
        return dialog->Execute(commandLines, replyLines);
      });
  OutLink::SetOutDialog(
      [dialog = outDialog_.data()](TOutStates& states) { return dialog->Execute(states); });
}

LinkEditors::~LinkEditors() {
  // Unhook first so that no edit reaches a freed dialog; data() is null when the main window has
  // already freed it.
  DeviceLinks::SetDeviceDlg(nullptr);
  OutLink::SetOutDialog(nullptr);
  delete deviceDlg_.data();
  delete outDialog_.data();
}
