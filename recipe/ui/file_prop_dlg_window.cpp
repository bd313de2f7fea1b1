/*
 * Shows and edits a recipe window's file properties through a TFilePropDlg member. Execute has the
 * logic read the window, copies its texts into the description, creator and area fields and the
 * seven total labels, and on OK hands the edits back and calls ApplyProperties. Typing in the area
 * makes the logic recompute, and the labels are redrawn at once. The labels are kept in a map by
 * object name, which is how ShowLabels and Label find them.
 */
#include "recipe/ui/file_prop_dlg_window.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/ui/qt_text.h"

FilePropDlgWindow::FilePropDlgWindow(QWidget* parent)
    : PropertyDialog("FilePropDlg", QString(), parent) {
  auto* form = new QFormLayout;
  memo_ = new QPlainTextEdit(this);
  memo_->setObjectName("DescriptionMemo");
  memo_->setFixedSize(280, 70);
  creator_ = new QLineEdit(this);
  creator_->setObjectName("CreatorEdit");
  area_ = new QLineEdit(this);
  area_->setObjectName("AreaEdit");
  form->addRow(tr("Description"), memo_);
  form->addRow(tr("Creator"), creator_);
  form->addRow(tr("Area (cm2)"), area_);
  Body()->addLayout(form);

  auto* totals = new QGroupBox(tr("Recipe"), this);
  auto* values = new QFormLayout(totals);
  // Each pair gives a caption and an object name that is also the map key; ShowLabels looks up the
  // same names, so a row added here needs a matching entry there.
  const std::pair<const char*, const char*> rows[] = {
      {"Rectifier:", "RectifierLabel"},
      {"Electrolyte:", "ElectrolyteLabel"},
      {"Duration:", "ChainDurationLabel"},
      {"Qc:", "ChainQcLabel"},
      {"Qa:", "ChainQaLabel"},
      {"Qtotal:", "ChainChargeLabel"},
      {"Thickness:", "ThicknessLabel"},
  };
  for (const auto& [caption, name] : rows) {
    auto* label = new QLabel(totals);
    label->setObjectName(name);
    labels_.emplace(name, label);
    values->addRow(tr(caption), label);
  }
  Body()->addWidget(totals);
  // The totals follow the area as the user types it.
  connect(area_, &QLineEdit::textEdited, this, [this](const QString& text) {
    logic_.AreaEditChange(QtText::FromQString(text));
    ShowLabels();
  });
}

QLabel* FilePropDlgWindow::Label(const char* name) const {
  const auto found = labels_.find(name);
  // An unknown name gives nullptr; the std::less<> comparator lets a const char* be looked up
  // without building a std::string.
  return found != labels_.end() ? found->second : nullptr;
}

void FilePropDlgWindow::ShowLabels() {
  const std::pair<const char*, const std::string*> texts[] = {
      {"RectifierLabel", &logic_.RectifierLabel},
      {"ElectrolyteLabel", &logic_.ElectrolyteLabel},
      {"ChainDurationLabel", &logic_.ChainDurationLabel},
      {"ChainQcLabel", &logic_.ChainQcLabel},
      {"ChainQaLabel", &logic_.ChainQaLabel},
      {"ChainChargeLabel", &logic_.ChainChargeLabel},
      {"ThicknessLabel", &logic_.ThicknessLabel},
  };
  for (const auto& [name, text] : texts)
    Label(name)->setText(QtText::ToQString(*text));
}

bool FilePropDlgWindow::Execute(TMDIChild& window) {
  logic_.ShowProperties(window);
  setWindowTitle(QtText::ToQString(logic_.Caption));
  memo_->setPlainText(QtText::ToQString(logic_.DescriptionMemo));
  creator_->setText(QtText::ToQString(logic_.CreatorEdit));
  area_->setText(QtText::ToQString(logic_.AreaEdit));
  ShowLabels();
  // OK is disabled along with the fields when the recipe isn't editable, so such a dialog can only
  // be cancelled and Execute then answers false.
  for (QWidget* control : {static_cast<QWidget*>(OKBtn()), static_cast<QWidget*>(memo_),
                           static_cast<QWidget*>(creator_), static_cast<QWidget*>(area_)})
    control->setEnabled(logic_.Editable);
  // Focus goes to the memo only when it can take input.
  if (logic_.Editable)
    memo_->setFocus();
  if (exec() != QDialog::Accepted)
    return false;
  // The edits are copied back into logic_ before ApplyProperties runs.
  logic_.DescriptionMemo = QtText::FromQString(memo_->toPlainText());
  logic_.CreatorEdit = QtText::FromQString(creator_->text());
  logic_.AreaEdit = QtText::FromQString(area_->text());
  logic_.ApplyProperties();
  return true;
}
