#include "link/net_monitor.h"

#include <cstdio>

namespace {

// The RTF form of a line's text: the three syntax characters escaped, everything outside
// printable ASCII as a hexadecimal byte in the document's code page (1252).
std::string RtfEscaped(const std::string& text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (c == '\\' || c == '{' || c == '}') {
      escaped += '\\';
      escaped += c;
    } else if (byte < 0x20 || byte >= 0x7F) {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\'%02x", byte);
      escaped += hex;
    } else {
      escaped += c;
    }
  }
  return escaped;
}

}  // namespace

void TNetMonitor::AddRequest(std::string text) {
  Add({std::move(text), true});
}

void TNetMonitor::AddReply(std::string text) {
  Add({std::move(text), false});
}

void TNetMonitor::Add(TMonitorLine line) {
  lines_.push_back(std::move(line));
  const TMonitorLine& added = lines_.back();
  listeners_.Announce([&added](INetMonitorListener& listener) { listener.LineAdded(added); });
}

void TNetMonitor::Clear() {
  lines_.clear();
  listeners_.Announce([](INetMonitorListener& listener) { listener.Cleared(); });
}

std::string TNetMonitor::Shown(const std::string& text) {
  std::size_t end = text.find_last_not_of("\r\n");
  return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

std::string TNetMonitor::PlainText() const {
  std::string text;
  for (const TMonitorLine& line : lines_) {
    if (!text.empty())
      text += "\r\n";
    text += Shown(line.text);
  }
  return text;
}

std::string TNetMonitor::RichText() const {
  // Colour 1 is red for requests; \cf0 is the reader's default colour for replies.
  std::string rtf =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0"
      "{\\fonttbl{\\f0\\fmodern\\fcharset0 Courier New;}}"
      "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
      "\\viewkind4\\uc1\\pard\\f0\\fs20 ";
  for (const TMonitorLine& line : lines_) {
    rtf += line.sent ? "\\cf1 " : "\\cf0 ";
    rtf += RtfEscaped(Shown(line.text));
    rtf += "\\par\r\n";
  }
  rtf += "}\r\n";
  return rtf;
}
