/*
 * Builds the ComDDE window and connects its buttons to the TNetForm engine, which holds the port
 * and the monitor of all traffic. The constructor writes the monitor's existing lines and then
 * registers the window as a listener. From then on, new lines arrive through LineAdded and a clear
 * through Cleared. The destructor unregisters the window. Each line becomes one text block, sent
 * ones in red, and the view stays at the bottom.
 */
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

// Buttons made here are never auto-default; SendButton alone is made the default below.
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
  resize(520, 420);

  auto* label = new QLabel("All communication", this);
  MonitorText = new QTextEdit(this);
  MonitorText->setObjectName("MonitorText");
  MonitorText->setReadOnly(true);
  MonitorText->setLineWrapMode(QTextEdit::NoWrap);
  MonitorText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // A fixed-width font keeps characters of successive traffic lines in the same columns.
  MonitorText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  label->setBuddy(MonitorText);

  DataEdit = new QLineEdit(this);
  DataEdit->setObjectName("DataEdit");
  SendButton = Button(this, "SendButton", "Send");
  SendButton->setDefault(true);
  NewLineCheckBox = new QCheckBox("Send new line", this);
  NewLineCheckBox->setObjectName("NewLineCheckBox");
  // Its state goes to the engine with every send.
  NewLineCheckBox->setChecked(true);
  OpenButton = Button(this, "OpenButton", "Open");
  SettingsButton = Button(this, "SettingsButton", "Settings");
  StoreButton = Button(this, "StoreButton", "Store");
  LoadButton = Button(this, "LoadButton", "Load");
  ClearMemoButton = Button(this, "ClearMemoButton", "Clear Memo");
  CopyButton = Button(this, "CopyButton", "Copy");

  auto* sendRow = new QHBoxLayout;
  sendRow->addWidget(DataEdit, 1);
  sendRow->addWidget(SendButton);
  sendRow->addWidget(NewLineCheckBox);
  auto* buttons = new QHBoxLayout;
  for (QPushButton* button :
       {OpenButton, SettingsButton, StoreButton, LoadButton, ClearMemoButton, CopyButton})
    buttons->addWidget(button);
  buttons->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(label);
  layout->addWidget(MonitorText, 1);
  layout->addLayout(sendRow);
  layout->addLayout(buttons);

  connect(SendButton, &QPushButton::clicked, this, [this] { SendButtonClick(); });
  // The window is no dialog: Return in the edit stands for the default button.
  connect(DataEdit, &QLineEdit::returnPressed, SendButton, &QPushButton::click);
  connect(OpenButton, &QPushButton::clicked, this, [this] { form_.OpenButtonClick(); });
  connect(SettingsButton, &QPushButton::clicked, this, [this] { form_.SettingsButtonClick(); });
  connect(StoreButton, &QPushButton::clicked, this, [this] { form_.StoreButtonClick(); });
  connect(LoadButton, &QPushButton::clicked, this, [this] { form_.LoadButtonClick(); });
  connect(ClearMemoButton, &QPushButton::clicked, this, [this] { form_.ClearMemoClick(); });
  connect(CopyButton, &QPushButton::clicked, this, [this] { CopyClick(); });

  TNetMonitor& monitor = form_.Monitor();
  for (const TMonitorLine& line : monitor.Lines())
    AppendLine(line);
  // Registered only after the backlog from Lines() is written, so the constructor writes each
  // stored line once.
  monitor.AddListener(*this);
}

NetFormWindow::~NetFormWindow() {
  // The monitor outlives the window, so the listener must be removed before the window is
  // destroyed.
  form_.Monitor().RemoveListener(*this);
}

void NetFormWindow::LineAdded(const TMonitorLine& line) {
  AppendLine(line);
}

void NetFormWindow::Cleared() {
  // Empties only the view; the lines themselves belong to the monitor.
  MonitorText->clear();
}

void NetFormWindow::AppendLine(const TMonitorLine& line) {
  // The view follows new lines down and stays where it is sideways: at the start of the lines,
  // unless the user scrolled along a long one.
  QScrollBar* across = MonitorText->horizontalScrollBar();
  const int left = across->value();
  QTextCursor cursor(MonitorText->document());
  cursor.movePosition(QTextCursor::End);
  // The first line fills the document's empty first block, and each later one opens a new block,
  // so no blank line leads the view.
  if (!MonitorText->document()->isEmpty())
    cursor.insertBlock();
  QTextCharFormat format;
  // Sent lines are red; received ones use the palette's text colour.
  format.setForeground(line.sent ? QBrush(Qt::red) : palette().text());
  cursor.insertText(QtText::ToQString(TNetMonitor::Shown(line.text)), format);
  // With the cursor at the start of the new block, ensureCursorVisible does not scroll sideways to
  // the block's end. The bar is then pushed to the bottom, and the saved horizontal position is
  // put back.
  cursor.movePosition(QTextCursor::StartOfBlock);
  MonitorText->setTextCursor(cursor);
  MonitorText->ensureCursorVisible();
  MonitorText->verticalScrollBar()->setValue(MonitorText->verticalScrollBar()->maximum());
  across->setValue(left);
}

void NetFormWindow::SendButtonClick() {
  // Passes the edit's text and the new-line choice to the engine; the edit is not cleared here.
  form_.SendButtonClick(QtText::FromQString(DataEdit->text()), NewLineCheckBox->isChecked());
}

void NetFormWindow::CopyClick() {
  // Copies the monitor's plain text, without the colours of the view.
  QGuiApplication::clipboard()->setText(QtText::ToQString(form_.Monitor().PlainText()));
}
