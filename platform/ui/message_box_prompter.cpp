#include "platform/ui/message_box_prompter.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>

#include "platform/cp1252.h"
#include "platform/help.h"
#include "platform/program_end.h"
#include "platform/ui/qt_text.h"

namespace {

// The application's style, except that a masked edit shows "*" for each character where the
// style would draw its own mark (a dot). Owned by the dialog that uses it.
class StarMaskStyle final : public QProxyStyle {
 public:
  explicit StarMaskStyle(QObject* owner) : QProxyStyle(QApplication::style()->name()) {
    setParent(owner);
  }
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returnData) const override {
    if (hint == SH_LineEdit_PasswordCharacter)
      return '*';
    return QProxyStyle::styleHint(hint, option, widget, returnData);
  }
};

QMessageBox::Icon IconOf(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Information:
      return QMessageBox::Information;
    case MessageIcon::Exclamation:
      return QMessageBox::Warning;
    case MessageIcon::Error:
      return QMessageBox::Critical;
    case MessageIcon::Question:
      return QMessageBox::Question;
    case MessageIcon::None:
      break;
  }
  return QMessageBox::NoIcon;
}

// The box's buttons in the order the bits are numbered, which is the order they are offered.
QAbstractButton* AddButton(QMessageBox& box, MessageButton button) {
  switch (button) {
    case mbOk:
      return box.addButton(QMessageBox::Ok);
    case mbCancel:
      return box.addButton(QMessageBox::Cancel);
    case mbYes:
      return box.addButton(QMessageBox::Yes);
    case mbNo:
      return box.addButton(QMessageBox::No);
    case mbAbort:
      return box.addButton(QMessageBox::Abort);
    case mbRetry:
      return box.addButton(QMessageBox::Retry);
    case mbIgnore:
      return box.addButton(QMessageBox::Ignore);
    case mbAll:
      return box.addButton(QObject::tr("&All"), QMessageBox::YesRole);
    case mbHelp:
      return box.addButton(QMessageBox::Help);
    case mbNone:
      break;
  }
  return nullptr;
}

// "Kestrum file|*.vorn|All files|*" as the dialog's name filters ("Kestrum file (*.vorn)"). The
// dialog takes the patterns from the last parentheses, so a description whose parentheses hold
// something else ("Intel Hex files (.hex)") gets the patterns added.
QStringList NameFilters(const std::string& filter) {
  const QStringList parts = QtText::ToQString(filter).split('|');
  QStringList filters;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString patterns = QString(parts[i + 1]).replace(';', ' ');
    filters << (parts[i].endsWith("(" + patterns + ")") ? parts[i]
                                                        : parts[i] + " (" + patterns + ")");
  }
  return filters;
}

// A file dialog with the request's filter, default extension, folder and name offered; a pattern
// offered as the name ("*.vorn") is what the filter already shows.
void SetUp(QFileDialog& dialog, const std::string& filter, const std::string& defaultExt,
           const std::filesystem::path& initialFolder, const std::string& fileName) {
  dialog.setNameFilters(NameFilters(filter));
  QString suffix = QtText::ToQString(defaultExt);
  if (suffix.startsWith("*"))
    suffix.remove(0, 1);
  if (suffix.startsWith('.'))
    suffix.remove(0, 1);
  dialog.setDefaultSuffix(suffix);
  if (!initialFolder.empty())
    dialog.setDirectory(QString::fromStdString(initialFolder.string()));
  const QString offered = QtText::ToQString(fileName);
  if (!offered.contains('*') && !offered.contains('?'))
    dialog.selectFile(offered);
}

// The file the user chose in the dialog; nothing when it was cancelled.
std::optional<std::filesystem::path> ChosenFile(QFileDialog& dialog) {
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return std::nullopt;
  return std::filesystem::path(dialog.selectedFiles().front().toStdString());
}

// A box that only tells something (a failed save) is not shown once the program is to end, since
// no one would read it now: its text goes to standard error, where a service's log keeps it. A
// question's closed answer is its asker's affair.
void TellOnStandardError(const MessageRequest& request) {
  const unsigned buttons = request.buttons != mbNone ? request.buttons : mbOk;
  if ((buttons & ~static_cast<unsigned>(mbOk | mbHelp)) != 0)
    return;
  std::string text = Cp1252::ToUtf8(request.text);
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  std::fprintf(stderr, "%s: %s\n", QCoreApplication::applicationName().toUtf8().constData(),
               text.c_str());
}

}  // namespace

MessageButton MessageBoxPrompter::Message(const MessageRequest& request) {
  if (ProgramEnd::Requested()) {
    TellOnStandardError(request);
    return Prompter::ClosedAnswer(request);
  }
  QMessageBox box;
  box.setWindowTitle(QtText::ToQString(request.caption));
  box.setText(QtText::ToQString(request.text));
  box.setTextFormat(Qt::PlainText);
  box.setIcon(IconOf(request.icon));

  unsigned buttons = request.buttons != mbNone ? request.buttons : mbOk;
  std::map<QAbstractButton*, MessageButton> answers;
  QAbstractButton* first = nullptr;
  QAbstractButton* help = nullptr;
  for (unsigned bit = 1; bit <= mbHelp; bit <<= 1) {
    if (!(buttons & bit))
      continue;
    QAbstractButton* added = AddButton(box, static_cast<MessageButton>(bit));
    if (const auto caption = request.buttonCaptions.find(static_cast<MessageButton>(bit));
        caption != request.buttonCaptions.end())
      added->setText(QtText::ToQString(caption->second));
    answers[added] = static_cast<MessageButton>(bit);
    if (bit == mbHelp)
      help = added;
    if (!first)
      first = added;
    if (request.defaultButton == bit)
      box.setDefaultButton(qobject_cast<QPushButton*>(added));
  }
  if (request.defaultButton == mbNone || !(buttons & request.defaultButton))
    box.setDefaultButton(qobject_cast<QPushButton*>(first));

  // Help beside other buttons shows help and leaves the box as it was: it never closes the box,
  // never becomes the default, and gives the focus back, so Enter answers with the default.
  if (help != nullptr && buttons != mbHelp) {
    QObject::disconnect(help, &QAbstractButton::clicked, nullptr, nullptr);
    if (auto* push = qobject_cast<QPushButton*>(help))
      push->setAutoDefault(false);
    const int context = request.helpContext;
    QObject::connect(help, &QAbstractButton::clicked, &box, [&box, context] {
      Help::Request(Help::ApplicationHelpFile(), Help::Context,
                    static_cast<std::uintptr_t>(context));
      if (QPushButton* byDefault = box.defaultButton())
        byDefault->setFocus();
    });
  }

  if (request.position)
    box.move(request.position->x, request.position->y);

  box.exec();
  if (ProgramEnd::Requested())
    return Prompter::ClosedAnswer(request);
  auto answer = answers.find(box.clickedButton());
  if (answer == answers.end()) {
    // Closed without a button (no escape button was found): the contract's fallback.
    return buttons & mbCancel ? mbCancel : answers[first];
  }
  return answer->second;
}

void MessageBoxPrompter::Beep() {
  QApplication::beep();
}

void MessageBoxPrompter::Tone(int /*frequencyHz*/, int /*durationMs*/) {
  QApplication::beep();
}

std::optional<std::filesystem::path> MessageBoxPrompter::SaveFileName(
    const SaveFileRequest& request) {
  if (ProgramEnd::Requested())
    return std::nullopt;
  QFileDialog dialog(QApplication::activeWindow(), QtText::ToQString(request.title));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  SetUp(dialog, request.filter, request.defaultExt, request.initialFolder, request.fileName);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
  std::optional<std::filesystem::path> chosen = ChosenFile(dialog);
  // Closed because the program ends: nothing was chosen.
  if (ProgramEnd::Requested())
    return std::nullopt;
  return chosen;
}

std::optional<std::filesystem::path> MessageBoxPrompter::OpenFileName(
    const OpenFileRequest& request) {
  if (ProgramEnd::Requested())
    return std::nullopt;
  QFileDialog dialog(QApplication::activeWindow(), QtText::ToQString(request.title));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  // Qt's own dialog matches the patterns regardless of case: "*.hex" finds "BOOT.HEX".
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  SetUp(dialog, request.filter, request.defaultExt, request.initialFolder, request.fileName);
  std::optional<std::filesystem::path> chosen = ChosenFile(dialog);
  // Closed because the program ends: nothing was chosen.
  if (ProgramEnd::Requested())
    return std::nullopt;
  return chosen;
}

std::optional<std::string> MessageBoxPrompter::AskText(const TextRequest& request) {
  if (ProgramEnd::Requested())
    return std::nullopt;
  QInputDialog dialog(QApplication::activeWindow());
  dialog.setWindowTitle(QtText::ToQString(request.caption));
  dialog.setLabelText(QtText::ToQString(request.prompt));
  dialog.setTextValue(QtText::ToQString(request.text));
  dialog.setTextEchoMode(request.masked ? QLineEdit::Password : QLineEdit::Normal);
  if (request.masked)
    if (auto* edit = dialog.findChild<QLineEdit*>())
      edit->setStyle(new StarMaskStyle(&dialog));
  if (dialog.exec() != QDialog::Accepted || ProgramEnd::Requested())
    return std::nullopt;
  return QtText::FromQString(dialog.textValue());
}

std::optional<std::string> MessageBoxPrompter::AskFolder(const FolderRequest& request) {
  if (ProgramEnd::Requested())
    return std::nullopt;
  QFileDialog dialog(QApplication::activeWindow(), QtText::ToQString(request.title));
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly, true);
  dialog.setDirectory(request.initialFolder.empty()
                          ? QDir::homePath()
                          : QString::fromStdString(request.initialFolder.string()));
  if (dialog.exec() != QDialog::Accepted || ProgramEnd::Requested())
    return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  return chosen.isEmpty() ? std::string() : QtText::FromQString(chosen.front());
}
