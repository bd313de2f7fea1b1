#pragma once

#include <QPointer>

#include "recipe/ui/device_dlg.h"
#include "recipe/ui/out_dialog.h"

// The element editors of the running program: makes the device dialog and the immediate-output
// dialog once (owned by the main window) and hands them to the element types for Edit; takes
// them back, and frees them, when it goes. Make it after the settings are loaded. Main thread only.
class LinkEditors {
 public:
  explicit LinkEditors(QWidget* mainWindow);
  ~LinkEditors();
  LinkEditors(const LinkEditors&) = delete;
  LinkEditors& operator=(const LinkEditors&) = delete;

  TDeviceDlg& DeviceDlg() const { return *deviceDlg_; }
  TOutDialog& OutDialog() const { return *outDialog_; }

 private:
  // The main window may have freed them first.
  QPointer<TDeviceDlg> deviceDlg_;
  QPointer<TOutDialog> outDialog_;
};
