/*
 * Builds the device element's editor: an unwrapped command memo beside a read-only response memo
 * shaded in the button colour, with Ok and Cancel, on a grid whose size is fixed once at
 * construction. Execute turns the line vectors into memo text with MemoLines::ToText, runs the
 * dialog modally and, only on accept, splits the command memo back into lines with FromText. The
 * response is never read back. The two helpers round-trip any lines without breaks except a final
 * empty line: {"a",""} becomes "a\n", which comes back as {"a"}.
 */
#include "recipe/ui/device_dlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/ui/qt_text.h"
#include "recipe/ui/form_look.h"

namespace MemoLines {

std::vector<std::string> FromText(const QString& text) {
  // An empty text splits into one empty part, which this removal turns into no lines at all; "a\n"
  // likewise gives {"a"}, so a memo ending in a break gains no empty command.
  QStringList parts = text.split(QLatin1Char('\n'));
  if (!parts.isEmpty() && parts.back().isEmpty())
    parts.removeLast();
  std::vector<std::string> lines;
  for (const QString& part : parts)
    lines.push_back(QtText::FromQString(part));
  return lines;
}

// Joins with single '\n' and adds none at the end, so an empty vector gives an empty text.
QString ToText(const std::vector<std::string>& lines) {
  QStringList parts;
  for (const std::string& line : lines)
    parts << QtText::ToQString(line);
  return parts.join(QLatin1Char('\n'));
}

}  // namespace MemoLines

namespace {

// The dialog and its memos as designed; they grow where a larger font needs more room.
constexpr QSize DesignedSize(322, 170);
// Minimum sizes of the memos; the grid may widen them but never shrinks them below these.
constexpr QSize CommandsSize(185, 89);
constexpr QSize ResponseSize(113, 89);

}  // namespace

TDeviceDlg::TDeviceDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("DeviceDlg");
  setWindowTitle(QStringLiteral("DeviceDlg"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFont(FormLook::SmallFont());

  auto* commandsLabel = new QLabel(QStringLiteral("Commands to be sent"), this);
  commandsMemo_ = new QPlainTextEdit(this);
  commandsMemo_->setObjectName("CommandsMemo");
  commandsMemo_->setMinimumSize(CommandsSize);
  commandsMemo_->setLineWrapMode(QPlainTextEdit::NoWrap);

  auto* responseLabel = new QLabel(QStringLiteral("Latest response"), this);
  responseMemo_ = new QPlainTextEdit(this);
  responseMemo_->setObjectName("ResponseMemo");
  responseMemo_->setMinimumSize(ResponseSize);
  responseMemo_->setReadOnly(true);
  responseMemo_->setLineWrapMode(QPlainTextEdit::NoWrap);
  // The response memo, which can't be edited, takes the button face as its base colour, unlike the
  // editable command memo.
  QPalette buttonFace = responseMemo_->palette();
  buttonFace.setColor(QPalette::Base, buttonFace.color(QPalette::Button));
  responseMemo_->setPalette(buttonFace);

  okButton_ = new QPushButton(QStringLiteral("Ok"), this);
  okButton_->setObjectName("OkButton");
  okButton_->setDefault(true);
  connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
  cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
  cancelButton_->setObjectName("CancelButton");
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);

  // Row 0 holds the captions, row 1 the memos and row 2 the buttons across both columns; only row
  // 1 stretches, so any extra height goes to the memos.
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(8, 8, 8, 8);
  grid->setVerticalSpacing(2);
  grid->addWidget(commandsLabel, 0, 0);
  grid->addWidget(commandsMemo_, 1, 0);
  grid->addWidget(responseLabel, 0, 1);
  grid->addWidget(responseMemo_, 1, 1);
  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(0, 8, 0, 0);
  buttons->addStretch(1);
  buttons->addWidget(okButton_);
  buttons->addWidget(cancelButton_);
  grid->addLayout(buttons, 2, 0, 1, 2);
  grid->setRowStretch(1, 1);
  // Each dimension takes the larger of the designed size and the layout's hint: a hint of 300×190
  // gives 322×190. The user can't resize the result.
  setFixedSize(DesignedSize.expandedTo(grid->totalSizeHint()));
}

bool TDeviceDlg::Execute(std::vector<std::string>& commandLines,
                         const std::vector<std::string>& replyLines) {
  // Both memos are refilled on each call, so text typed in a cancelled run doesn't carry over to
  // the next.
  commandsMemo_->setPlainText(MemoLines::ToText(commandLines));
  responseMemo_->setPlainText(MemoLines::ToText(replyLines));
  commandsMemo_->setFocus();
  if (exec() != QDialog::Accepted)
    return false;
  // Only the command memo is read back; replyLines is for display only.
  commandLines = MemoLines::FromText(commandsMemo_->toPlainText());
  return true;
}
