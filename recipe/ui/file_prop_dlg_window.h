#pragma once

#include <map>
#include <string>

#include "recipe/file_prop_dlg.h"
#include "recipe/ui/property_dialog.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TMDIChild;

// The file properties window: the description, creator and area of a recipe window with its
// bindings and designed totals (TFilePropDlg); the totals follow the area as it is typed, and a
// running recipe's properties are only shown. Made once by the recipe dialogs' windows; main
// thread only.
class FilePropDlgWindow final : public PropertyDialog {
  Q_OBJECT

 public:
  explicit FilePropDlgWindow(QWidget* parent = nullptr);

  // Shows window's properties; OK stores the edits in its recipe and answers true.
  bool Execute(TMDIChild& window);

  QPlainTextEdit* DescriptionMemo() const { return memo_; }
  QLineEdit* CreatorEdit() const { return creator_; }
  QLineEdit* AreaEdit() const { return area_; }
  QLabel* Label(const char* name) const;

 private:
  // The logic's texts into the labels.
  void ShowLabels();

  TFilePropDlg logic_;
  QPlainTextEdit* memo_;
  QLineEdit* creator_;
  QLineEdit* area_;
  std::map<std::string, QLabel*, std::less<>> labels_;
};
