#pragma once

#include <QString>
#include <string>
#include <string_view>

// The widget boundary: the logic's CP1252 texts to and from the QStrings widgets show.
namespace QtText {

// A CP1252 text for a widget. CR LF and a lone CR (the logic's line breaks) become new lines.
QString ToQString(std::string_view text);

// A widget's text as CP1252; a character the code page lacks becomes "?". Line breaks stay "\n".
std::string FromQString(const QString& text);

}  // namespace QtText
