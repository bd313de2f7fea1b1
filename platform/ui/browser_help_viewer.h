#pragma once

#include <QUrl>
#include <string>

#include "platform/help.h"

// The help viewer: the help file is an HTML page with one section per help context
// (id "context-N"). The contents and a context open in the default browser, a context at its
// section; the pop-up kinds show the section's text as a What's This pop-up at the given
// position. A missing help file is named in a box, and so is one no browser could be started for.
// Installed once by the main block. Main thread only.
class BrowserHelpViewer : public Help::IHelpViewer {
 public:
  bool ShowContext(const std::filesystem::path& helpFile, std::uint32_t context) override;
  bool ShowPopup(const std::filesystem::path& helpFile, std::uint32_t context, int x,
                 int y) override;

  // The section's text of a context in the help file, tags taken out; empty when it has none.
  static std::string TopicText(const std::filesystem::path& helpFile, std::uint32_t context);

 protected:
  // Where the browser and the pop-up go; tests record them.
  virtual bool OpenUrl(const QUrl& url);
  virtual void ShowPopupText(const QString& text, int x, int y);

 private:
  bool Present(const std::filesystem::path& helpFile) const;
};
