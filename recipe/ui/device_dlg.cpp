#include "recipe/ui/device_dlg.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/ui/qt_text.h"
#include "recipe/ui/form_look.h"

namespace MemoLines {

std::vector<std::string> FromText(const QString& text) {
  QStringList parts = text.split(QLatin1Char('\n'));
  if (!parts.isEmpty() && parts.back().isEmpty())
    parts.removeLast();
  std::vector<std::string> lines;
  for (const QString& part : parts)
    lines.push_back(QtText::FromQString(part));
  return lines;
}

QString ToText(const std::vector<std::string>& lines) {
  QStringList parts;
  for (const std::string& line : lines)
    parts << QtText::ToQString(line);
  return parts.join(QLatin1Char('\n'));
}

}  // namespace MemoLines

TDeviceDlg::TDeviceDlg(QWidget* parent) : QDialog(parent) {
  setObjectName("DeviceDlg");
  setWindowTitle(QStringLiteral("DeviceDlg"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFont(FormLook::SmallFont());
  setFixedSize(322, 170);

  auto* commandsLabel = new QLabel(QStringLiteral("Commands to be sent"), this);
  commandsLabel->setGeometry(8, 8, 185, 14);
  memo1_ = new QPlainTextEdit(this);
  memo1_->setObjectName("Memo1");
  memo1_->setGeometry(8, 24, 185, 89);
  memo1_->setLineWrapMode(QPlainTextEdit::NoWrap);

  auto* responseLabel = new QLabel(QStringLiteral("Latest response"), this);
  responseLabel->setGeometry(201, 8, 113, 14);
  memo2_ = new QPlainTextEdit(this);
  memo2_->setObjectName("Memo2");
  memo2_->setGeometry(201, 24, 113, 89);
  memo2_->setReadOnly(true);
  memo2_->setLineWrapMode(QPlainTextEdit::NoWrap);
  QPalette buttonFace = memo2_->palette();
  buttonFace.setColor(QPalette::Base, buttonFace.color(QPalette::Button));
  memo2_->setPalette(buttonFace);

  okButton_ = new QPushButton(QStringLiteral("Ok"), this);
  okButton_->setObjectName("OkButton");
  okButton_->setGeometry(158, 130, 75, 25);
  okButton_->setDefault(true);
  connect(okButton_, &QPushButton::clicked, this, &QDialog::accept);
  cancelButton_ = new QPushButton(QStringLiteral("Cancel"), this);
  cancelButton_->setObjectName("CancelButton");
  cancelButton_->setGeometry(239, 130, 75, 25);
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);
}

bool TDeviceDlg::Execute(std::vector<std::string>& commandLines,
                         const std::vector<std::string>& replyLines) {
  memo1_->setPlainText(MemoLines::ToText(commandLines));
  memo2_->setPlainText(MemoLines::ToText(replyLines));
  memo1_->setFocus();
  if (exec() != QDialog::Accepted)
    return false;
  commandLines = MemoLines::FromText(memo1_->toPlainText());
  return true;
}
