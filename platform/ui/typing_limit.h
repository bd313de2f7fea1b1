#pragma once

class QLineEdit;

// A typing limit for an edit: the user cannot type or paste beyond maxLength characters, yet a
// longer text the program puts in (a name read from a file, a value a rectifier reported) is
// shown whole and stays whole until the user changes it; shortening it or replacing part of it
// with no more characters is allowed. QLineEdit::setMaxLength would also cut what the program
// sets, so an untouched OK would store the cut text. Main thread only.
namespace TypingLimit {

// Installs the limit on edit (a validator owned by the edit); replaces any validator it had.
void Apply(QLineEdit* edit, int maxLength);

}  // namespace TypingLimit
