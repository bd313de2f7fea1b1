#pragma once

#include <QDialog>
#include <string>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The serial-device element's editor ("DeviceDlg"): the command lines to be sent, editable,
// beside the device's latest response. Created once at start-up; main thread only.
class TDeviceDlg final : public QDialog {
  Q_OBJECT

 public:
  explicit TDeviceDlg(QWidget* parent = nullptr);

  // Shows the lines modally. OK: commandLines takes the edited lines and the result is true;
  // Cancel leaves them as they were.
  bool Execute(std::vector<std::string>& commandLines, const std::vector<std::string>& replyLines);

  QPlainTextEdit* CommandsMemo() const { return commandsMemo_; }
  QPlainTextEdit* ResponseMemo() const { return responseMemo_; }
  QPushButton* OkButton() const { return okButton_; }
  QPushButton* CancelButton() const { return cancelButton_; }

 private:
  QPlainTextEdit* commandsMemo_;
  QPlainTextEdit* responseMemo_;
  QPushButton* okButton_;
  QPushButton* cancelButton_;
};

namespace MemoLines {

// The lines of a memo's text; a line break at the very end starts no further line.
std::vector<std::string> FromText(const QString& text);
QString ToText(const std::vector<std::string>& lines);

}  // namespace MemoLines
