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
  MonitorText = new QTextEdit(this);
  MonitorText->setObjectName("MonitorText");
  MonitorText->setReadOnly(true);
  MonitorText->setLineWrapMode(QTextEdit::NoWrap);
  MonitorText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  MonitorText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  label->setBuddy(MonitorText);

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
  ClearMemoButton = Button(this, "ClearMemoButton", "Clear Memo");
  CopyButton = Button(this, "CopyButton", "Copy");

  auto* sendRow = new QHBoxLayout;
  sendRow->addWidget(Edit_Data, 1);
  sendRow->addWidget(Button_Send);
  sendRow->addWidget(NewLine_CB);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* button :
       {Button_Open, Button_Settings, Bt_Store, Bt_Load, ClearMemoButton, CopyButton})
    buttons->addWidget(button);
  buttons->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(MonitorText, 1);
  layout->addLayout(sendRow);
  layout->addLayout(buttons);

  connect(Button_Send, &QPushButton::clicked, this, [this] { Button_SendClick(); });
  // The window is no dialog: Return in the edit stands for the default button.
  connect(Edit_Data, &QLineEdit::returnPressed, Button_Send, &QPushButton::click);
  connect(Button_Open, &QPushButton::clicked, this, [this] { form_.Button_OpenClick(); });
  connect(Button_Settings, &QPushButton::clicked, this, [this] { form_.Button_SettingsClick(); });
  connect(Bt_Store, &QPushButton::clicked, this, [this] { form_.Bt_StoreClick(); });
  connect(Bt_Load, &QPushButton::clicked, this, [this] { form_.Bt_LoadClick(); });
  connect(ClearMemoButton, &QPushButton::clicked, this, [this] { form_.ClearMemoClick(); });
  connect(CopyButton, &QPushButton::clicked, this, [this] { CopyClick(); });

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
  MonitorText->clear();
}

void NetFormWindow::AppendLine(const TMonitorLine& line) {
  // The view follows new lines down and stays where it is sideways: at the start of the lines,
  // unless the user scrolled along a long one.
  QScrollBar* across = MonitorText->horizontalScrollBar();
  const int left = across->value();
  QTextCursor cursor(MonitorText->document());
  cursor.movePosition(QTextCursor::End);
  if (!MonitorText->document()->isEmpty())
    cursor.insertBlock();
  QTextCharFormat format;
  format.setForeground(line.sent ? QBrush(Qt::red) : palette().text());
  cursor.insertText(QtText::ToQString(TNetMonitor::Shown(line.text)), format);
  cursor.movePosition(QTextCursor::StartOfBlock);
  MonitorText->setTextCursor(cursor);
  MonitorText->ensureCursorVisible();
  MonitorText->verticalScrollBar()->setValue(MonitorText->verticalScrollBar()->maximum());
  across->setValue(left);
}

void NetFormWindow::Button_SendClick() {
  form_.Button_SendClick(QtText::FromQString(Edit_Data->text()), NewLine_CB->isChecked());
}

void NetFormWindow::CopyClick() {
  QGuiApplication::clipboard()->setText(QtText::ToQString(form_.Monitor().PlainText()));
}
