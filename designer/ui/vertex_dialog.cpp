/*
 * Builds the vertex editor's widgets and wires each one to its TVertexDlg logic: list clicks and
 * row changes go to PointListClick, user edits go to XEditChange and YEditChange, typing keys in
 * either edit go to YEditKeyDown, and Add and Delete go to their handlers. The logic never touches
 * widgets. After each change it calls StateChanged, which copies TVertexDlgShown back into the
 * controls under a signal blocker, so showing a state is not fed back as user input. Save and
 * Cancel only close the dialog, and ShowModal turns that into the logic's keep-or-restore answer.
 */
#include "designer/ui/vertex_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "platform/ui/qt_text.h"

namespace {

QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  return button;
}

// Keys that move the focus or only hold a modifier are no typing.
bool IsTyping(const QKeyEvent& key) {
  // Enter and the arrow keys count as typing. Enter therefore first makes Add the default button,
  // and the dialog then presses that default button.
  switch (key.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
    case Qt::Key_Escape:
      return false;
    default:
      return true;
  }
}

}  // namespace

VertexDialog::VertexDialog(QWidget* parent) : QDialog(parent), logic_(*this) {
  setObjectName("VertexDlg");
  setWindowTitle(tr("Vertex editor"));

  listBox_ = new QListWidget(this);
  listBox_->setObjectName("PointList");
  listBox_->setSelectionMode(QAbstractItemView::SingleSelection);
  // A row of -1 (no current row) is not passed on to the logic.
  connect(listBox_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0)
      logic_.PointListClick(row);
  });
  // itemClicked also fires for a click on the row that is already current, which currentRowChanged
  // does not report. A click on a new row fires both signals, so PointListClick runs twice with
  // the same row and sets the same state each time.
  connect(listBox_, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { logic_.PointListClick(listBox_->row(item)); });

  xEdit_ = new QLineEdit(this);
  xEdit_->setObjectName("XEdit");
  yEdit_ = new QLineEdit(this);
  yEdit_->setObjectName("YEdit");
  // With the filter, eventFilter sees each key before the edit handles it.
  for (QLineEdit* edit : {xEdit_, yEdit_})
    edit->installEventFilter(this);
  // textEdited fires only for the user's edits, not for setText in StateChanged, so the logic's
  // own texts never come back to it as edits.
  connect(xEdit_, &QLineEdit::textEdited, this,
          [this](const QString& text) { logic_.XEditChange(QtText::FromQString(text)); });
  connect(yEdit_, &QLineEdit::textEdited, this,
          [this](const QString& text) { logic_.YEditChange(QtText::FromQString(text)); });
  auto* xCaption = new QLabel(tr("X axis"), this);
  xCaption->setBuddy(xEdit_);
  auto* yCaption = new QLabel(tr("Y axis"), this);
  yCaption->setBuddy(yEdit_);

  addButton_ = Button(this, "AddButton", tr("&Add"));
  deleteButton_ = Button(this, "DeleteButton", tr("&Delete"));
  okButton_ = Button(this, "OkButton", tr("&Save"));
  QPushButton* cancel = Button(this, "CancelButton", tr("&Cancel"));
  // Only the button the logic names is the default one.
  for (QPushButton* button : {addButton_, deleteButton_, okButton_, cancel})
    button->setAutoDefault(false);
  connect(addButton_, &QPushButton::clicked, this, [this] { logic_.AddButtonClick(); });
  connect(deleteButton_, &QPushButton::clicked, this, [this] { logic_.DeleteButtonClick(); });
  // Save and Cancel end exec() directly; the logic learns the outcome only from ShowModal's return
  // value.
  connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* edits = new QGridLayout;
  edits->addWidget(xCaption, 0, 0);
  edits->addWidget(xEdit_, 1, 0);
  edits->addWidget(yCaption, 0, 1);
  edits->addWidget(yEdit_, 1, 1);
  auto* editButtons = new QHBoxLayout;
  editButtons->addWidget(addButton_);
  editButtons->addWidget(deleteButton_);
  auto* closeButtons = new QHBoxLayout;
  closeButtons->addStretch(1);
  closeButtons->addWidget(okButton_);
  closeButtons->addWidget(cancel);
  auto* layout = new QVBoxLayout(this);
  // The stretch factor of 1 gives all extra height to the list.
  layout->addWidget(listBox_, 1);
  layout->addLayout(edits);
  layout->addLayout(editButtons);
  layout->addLayout(closeButtons);
  resize(300, 380);
  // Shows the logic's initial state (empty list, no selection) before any run.
  StateChanged();
}

bool VertexDialog::eventFilter(QObject* watched, QEvent* event) {
  // Only typing keys in the two edits reach the logic. The base filter's result, false, lets the
  // key go on to the edit.
  if ((watched == xEdit_ || watched == yEdit_) && event->type() == QEvent::KeyPress &&
      IsTyping(*static_cast<QKeyEvent*>(event)))
    logic_.YEditKeyDown();
  return QDialog::eventFilter(watched, event);
}

// --- TVertexDlg::IView

bool VertexDialog::ShowModal() {
  // Only Save's accept() gives Accepted; Cancel, Escape and the close box reject.
  return exec() == QDialog::Accepted;
}

void VertexDialog::StateChanged() {
  const TVertexDlgShown& shown = logic_.Shown;
  {
    // The blocker keeps clear, addItem and setCurrentRow from emitting currentRowChanged back into
    // PointListClick.
    const QSignalBlocker block(listBox_);
    // The rows are laid out again only when they changed.
    if (shown.Items != listed_) {
      listBox_->clear();
      for (const std::string& item : shown.Items)
        listBox_->addItem(QtText::ToQString(item));
      listed_ = shown.Items;
    }
    listBox_->setCurrentRow(shown.ItemIndex, QItemSelectionModel::ClearAndSelect);
    // An ItemIndex of -1 leaves no current row, and clearSelection also drops any highlight that
    // is left.
    if (shown.ItemIndex < 0)
      listBox_->clearSelection();
  }
  for (const auto& [edit, text] :
       {std::pair{xEdit_, &shown.XText}, std::pair{yEdit_, &shown.YText}})
    if (edit->text() != QtText::ToQString(*text))
      edit->setText(QtText::ToQString(*text));
  addButton_->setEnabled(shown.AddEnabled);
  deleteButton_->setEnabled(shown.DeleteEnabled);
  // Exactly one of Add and Save is the default button: Add after typing, Save otherwise.
  addButton_->setDefault(shown.AddDefault);
  okButton_->setDefault(!shown.AddDefault);
}
