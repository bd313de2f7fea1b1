#include "link/ui/net_form_window.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextEdit>
#include <QVBoxLayout>

#include "link/net_form.h"
#include "platform/ui/qt_text.h"

namespace {

QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  button->setAutoDefault(false);
  return button;
}

}  // namespace

NetFormWindow::NetFormWindow(TNetForm& form, QWidget* parent) : QWidget(parent), form_(form) {
  setObjectName("NetForm");
  setWindowTitle("ComDDE");
  move(10, 10);
  resize(520, 420);

  auto* label = new QLabel("All communication", this);
  RichEdit1 = new QTextEdit(this);
  RichEdit1->setObjectName("RichEdit1");
  RichEdit1->setReadOnly(true);
  RichEdit1->setLineWrapMode(QTextEdit::NoWrap);
  RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  RichEdit1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  label->setBuddy(RichEdit1);

  Edit_Data = new QLineEdit(this);
  Edit_Data->setObjectName("Edit_Data");
  Button_Send = Button(this, "Button_Send", "Send");
  Button_Send->setDefault(true);
  NewLine_CB = new QCheckBox("Send new line", this);
  NewLine_CB->setObjectName("NewLine_CB");
  NewLine_CB->setChecked(true);
  Button_Open = Button(this, "Button_Open", "Open");
  Button_Settings = Button(this, "Button_Settings", "Settings");
  Bt_Store = Button(this, "Bt_Store", "Store");
  Bt_Load = Button(this, "Bt_Load", "Load");
  Button1 = Button(this, "Button1", "Clear Memo");
  Button2 = Button(this, "Button2", "Copy");

  auto* sendRow = new QHBoxLayout;
  sendRow->addWidget(Edit_Data, 1);
  sendRow->addWidget(Button_Send);
  sendRow->addWidget(NewLine_CB);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {Button_Open, Button_Settings, Bt_Store, Bt_Load, Button1, Button2})
    buttons->addWidget(button);
  buttons->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(RichEdit1, 1);
  layout->addLayout(sendRow);
  layout->addLayout(buttons);

  connect(Button_Send, &QPushButton::clicked, this, [this] { Button_SendClick(); });
  // The window is no dialog: Return in the edit stands for the default button.
  connect(Edit_Data, &QLineEdit::returnPressed, Button_Send, &QPushButton::click);
  connect(Button_Open, &QPushButton::clicked, this, [this] { form_.Button_OpenClick(); });
  connect(Button_Settings, &QPushButton::clicked, this, [this] { form_.Button_SettingsClick(); });
  connect(Bt_Store, &QPushButton::clicked, this, [this] { form_.Bt_StoreClick(); });
  connect(Bt_Load, &QPushButton::clicked, this, [this] { form_.Bt_LoadClick(); });
  connect(Button1, &QPushButton::clicked, this, [this] { form_.Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });

  TNetMonitor& monitor = form_.Monitor();
  for (const TMonitorLine& line : monitor.Lines())
    AppendLine(line);
  monitor.AddListener(*this);
}

NetFormWindow::~NetFormWindow() {
  form_.Monitor().RemoveListener(*this);
}

void NetFormWindow::LineAdded(const TMonitorLine& line) {
  AppendLine(line);
}

void NetFormWindow::Cleared() {
  RichEdit1->clear();
}

void NetFormWindow::AppendLine(const TMonitorLine& line) {
  // The view follows new lines down and stays where it is sideways: at the start of the lines,
  // unless the user scrolled along a long one.
  QScrollBar* across = RichEdit1->horizontalScrollBar();
  const int left = across->value();
  QTextCursor cursor(RichEdit1->document());
  cursor.movePosition(QTextCursor::End);
  if (!RichEdit1->document()->isEmpty())
    cursor.insertBlock();
  QTextCharFormat format;
  format.setForeground(line.sent ? QBrush(Qt::red) : palette().text());
  cursor.insertText(QtText::ToQString(TNetMonitor::Shown(line.text)), format);
  cursor.movePosition(QTextCursor::StartOfBlock);
  RichEdit1->setTextCursor(cursor);
  RichEdit1->ensureCursorVisible();
  RichEdit1->verticalScrollBar()->setValue(RichEdit1->verticalScrollBar()->maximum());
  across->setValue(left);
}

void NetFormWindow::Button_SendClick() {
  form_.Button_SendClick(QtText::FromQString(Edit_Data->text()), NewLine_CB->isChecked());
}

void NetFormWindow::Button2Click() {
  QGuiApplication::clipboard()->setText(QtText::ToQString(form_.Monitor().PlainText()));
}
