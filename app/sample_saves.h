#pragma once

#include <functional>
#include <string>

class XlsxStore;

// Saving the sampling workbooks: a timer of the main block calls Save about once a second, and
// once more, forced, when the main window closes, before the start log is written. A workbook
// that could not be saved keeps its samples for the next try and adds a start-log line
// "SaveWorkbook Kestrum1......Failed".
//
// The user hears of it where sampling is not held up: once when a workbook's saves begin to fail
// ("Samples not saved to Samples/Kestrum1.xlsx: No space left on device") and once when it is
// saved again, in the main window's message panel and on standard error; a box would hold up the
// handler of the timer it came from until answered. At the end, when the last save fails, the
// samples not saved are lost: a box says so then. Main thread only.
namespace SampleSaves {

inline constexpr int TimerIntervalMs = 1000;

// Shows a text in the main window's message panel (CP1252).
using TShowMessage = std::function<void(const std::string& text)>;

void Save(XlsxStore& store, bool force, const TShowMessage& showMessage = {});

}  // namespace SampleSaves
