#pragma once

#include <cstdint>

#include "recipe/loop_dlg.h"
#include "recipe/ui/property_dialog.h"

class QLineEdit;

// The "Define loop cycle" window: the count of TLoopDlg, "Ok" and "Cancel" and a disabled
// "Help"; OK holds while the count is no count. Made once by the recipe dialogs' windows; main
// thread only.
class LoopDlgWindow final : public PropertyDialog {
  Q_OBJECT

 public:
  explicit LoopDlgWindow(QWidget* parent = nullptr);

  // Shows count; OK takes the new one. True when the count is then above 0.
  bool Execute(std::int32_t& count);

  QLineEdit* CountEdit() const { return edit_; }

 protected:
  bool OkQuery() override;

 private:
  TLoopDlg logic_;
  QLineEdit* edit_;
};
