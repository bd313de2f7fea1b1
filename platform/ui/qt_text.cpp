/*
 * Converts between CP1252 byte strings and QStrings one character at a time, turning CR line
 * breaks into new lines and keeping UTF-16 surrogate pairs together.
 */
#include "platform/ui/qt_text.h"

#include "platform/cp1252.h"

namespace QtText {

QString ToQString(std::string_view text) {
  QString result;
  result.reserve(static_cast<qsizetype>(text.size()));
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      result += QChar('\n');
      // CR LF is one break: the LF is skipped, so "a\r\nb" gives "a\nb", not two new lines.
      if (i + 1 < text.size() && text[i + 1] == '\n')
        ++i;
    } else {
      result += QChar(Cp1252::ToUnicode(static_cast<unsigned char>(text[i])));
    }
  }
  return result;
}

std::string FromQString(const QString& text) {
  std::string result;
  result.reserve(static_cast<size_t>(text.size()));
  for (qsizetype i = 0; i < text.size(); ++i) {
    char32_t c = text[i].unicode();
    // A character outside the basic plane arrives as two UTF-16 units; they are joined so it is
    // converted as one character, not two halves.
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      c = QChar::surrogateToUcs4(text[i], text[i + 1]);
      ++i;
    }
    result += Cp1252::FromUnicode(c);
  }
  return result;
}

}  // namespace QtText
