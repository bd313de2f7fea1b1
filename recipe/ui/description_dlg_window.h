#pragma once

#include "recipe/description_dlg.h"
#include "recipe/ui/property_dialog.h"

class QLineEdit;
class QPlainTextEdit;

// The "Description" window: the memo (focused when it opens) and the creator of TDescriptionDlg.
// Made once by the recipe dialogs' windows; main thread only.
class DescriptionDlgWindow final : public PropertyDialog {
  Q_OBJECT

 public:
  explicit DescriptionDlgWindow(QWidget* parent = nullptr);

  // Shows the dialog's fields modally; OK puts the edited texts back and answers true.
  bool Execute(TDescriptionDlg& dialog);

  QPlainTextEdit* DescriptionMemo() const { return memo_; }
  QLineEdit* CreatorEdit() const { return creator_; }

 private:
  QPlainTextEdit* memo_;
  QLineEdit* creator_;
};
