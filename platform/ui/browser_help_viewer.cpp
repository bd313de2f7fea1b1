/*
 * Shows help from an HTML help file: a context opens in the browser at its section's anchor, and a
 * pop-up shows that section's text with the tags taken out. Both paths first pass Present, which
 * names a missing file in an error box through the current prompter and returns false. The browser
 * and the pop-up are reached only through OpenUrl and ShowPopupText.
 */
#include "platform/ui/browser_help_viewer.h"

#include <QDesktopServices>
#include <QPoint>
#include <QWhatsThis>
#include <fstream>
#include <regex>
#include <sstream>

#include "platform/prompter.h"

namespace {

// Context 42 gives "context-42"; ShowContext's fragment and TopicText's section id are both built
// here, so links and pop-ups find the same section.
std::string Anchor(std::uint32_t context) {
  return "context-" + std::to_string(context);
}

// The help file could not be shown: says why in a box of its own.
bool HelpError(const std::string& text) {
  MessageRequest request;
  request.caption = "Help";
  request.text = text;
  request.icon = MessageIcon::Error;
  Prompter::Current().Message(request);
  return false;
}

}  // namespace

bool BrowserHelpViewer::Present(const std::filesystem::path& helpFile) const {
  std::error_code error;
  if (std::filesystem::is_regular_file(helpFile, error))
    return true;
  return HelpError("Cannot find the help file " + helpFile.string());
}

bool BrowserHelpViewer::ShowContext(const std::filesystem::path& helpFile, std::uint32_t context) {
  if (!Present(helpFile))
    return false;
  QUrl url = QUrl::fromLocalFile(QString::fromStdString(helpFile.string()));
  // Context 0 gets no fragment, so the page opens at its top, the contents.
  if (context != 0)
    url.setFragment(QString::fromStdString(Anchor(context)));
  if (OpenUrl(url))
    return true;
  // Without a browser the system can start, the request would otherwise come to nothing.
  return HelpError("Cannot open the help file " + helpFile.string() +
                   ": no web browser is set up to show it.");
}

bool BrowserHelpViewer::ShowPopup(const std::filesystem::path& helpFile, std::uint32_t context,
                                  int x, int y) {
  if (!Present(helpFile))
    return false;
  const std::string text = TopicText(helpFile, context);
  // A context with no section gives no pop-up and no error box, only false.
  if (text.empty())
    return false;
  ShowPopupText(QString::fromUtf8(text.c_str()), x, y);
  return true;
}

std::string BrowserHelpViewer::TopicText(const std::filesystem::path& helpFile,
                                         std::uint32_t context) {
  // A file that cannot be read gives an empty page, so the search below fails and the text is
  // empty.
  std::ifstream in(helpFile);
  std::stringstream whole;
  whole << in.rdbuf();
  const std::string page = whole.str();
  const std::string open = "<section id=\"" + Anchor(context) + "\">";
  const std::size_t start = page.find(open);
  if (start == std::string::npos)
    return {};
  // With no closing tag, end is npos and the length wraps to a huge count, so substr takes the
  // rest of the page.
  const std::size_t end = page.find("</section>", start);
  std::string section = page.substr(start + open.size(), end - start - open.size());
  // Headings and paragraphs become lines; other tags go.
  section = std::regex_replace(section, std::regex("</(h[1-6]|p)>"), "\n");
  section = std::regex_replace(section, std::regex("<[^>]*>"), "");
  // Drops what the last closing tag left, so "Title\nText\n" becomes "Title\nText".
  while (!section.empty() && (section.back() == '\n' || section.back() == ' '))
    section.pop_back();
  return section;
}

bool BrowserHelpViewer::OpenUrl(const QUrl& url) {
  return QDesktopServices::openUrl(url);
}

void BrowserHelpViewer::ShowPopupText(const QString& text, int x, int y) {
  QWhatsThis::showText(QPoint(x, y), text);
}
