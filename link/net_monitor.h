#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "link/listeners.h"

// One line of the communication monitor: a request as it was logged (red) or a reply line.
struct TMonitorLine {
  std::string text;  // CP1252; a request keeps the line end its sender gave it
  bool sent = false;
  bool operator==(const TMonitorLine&) const = default;
};

// What the communication monitor tells whoever shows it (the communication window).
class INetMonitorListener {
 public:
  virtual ~INetMonitorListener() = default;
  // A line was added at the end.
  virtual void LineAdded(const TMonitorLine& line) = 0;
  // Every line was taken away.
  virtual void Cleared() = 0;
};

// The communication monitor: every request and reply line in order, owned by the command engine
// and shown by the communication window, which listens to it. It is saved as a rich-text log and
// copied as plain text. Main thread only.
class TNetMonitor {
 public:
  // The engine saves (when logging) and clears a monitor that holds more lines than this before
  // its next request.
  static constexpr std::size_t MaxLines = 2000;

  void AddRequest(std::string text);
  void AddReply(std::string text);
  void Clear();

  std::size_t LineCount() const { return lines_.size(); }
  const std::vector<TMonitorLine>& Lines() const { return lines_; }

  // The lines as shown: each without the line end a request carries, joined by CR LF.
  std::string PlainText() const;
  // The lines as a rich-text document: requests red, replies in the default colour. Control
  // characters and bytes from 0x80 are written as \'hh, so the file is plain ASCII.
  std::string RichText() const;

  // A line as shown: its text without trailing CR and LF.
  static std::string Shown(const std::string& text);

  // Who is told of each change (not owned; removed before it goes).
  void AddListener(INetMonitorListener& listener) { listeners_.Add(listener); }
  void RemoveListener(INetMonitorListener& listener) { listeners_.Remove(listener); }

 private:
  void Add(TMonitorLine line);

  std::vector<TMonitorLine> lines_;
  TListeners<INetMonitorListener> listeners_;
};
