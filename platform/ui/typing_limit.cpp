#include "platform/ui/typing_limit.h"

#include <QLineEdit>
#include <QValidator>

namespace {

// Refuses a change of the user's that makes the text longer than the limit and longer than it
// was. A text the program sets (setText leaves the edit unmodified) is always taken. The edit
// already holds the new text when it asks, so the length it had is kept from its last change.
class LimitValidator final : public QValidator {
 public:
  LimitValidator(QLineEdit* edit, int maxLength)
      : QValidator(edit), edit_(edit), maxLength_(maxLength), length_(edit->text().size()) {
    connect(edit, &QLineEdit::textChanged, this,
            [this](const QString& text) { length_ = text.size(); });
  }

  State validate(QString& input, int&) const override {
    if (!edit_->isModified())
      return Acceptable;
    return input.size() > maxLength_ && input.size() > length_ ? Invalid : Acceptable;
  }

 private:
  QLineEdit* edit_;
  int maxLength_;
  qsizetype length_;
};

}  // namespace

namespace TypingLimit {

void Apply(QLineEdit* edit, int maxLength) {
  edit->setValidator(new LimitValidator(edit, maxLength));
}

}  // namespace TypingLimit
