#pragma once

class XlsxStore;

// Saving the sampling workbooks: a timer of the main block calls Save about once a second, and
// once more, forced, when the main window closes, before the start log is written. A workbook
// that could not be saved keeps its samples for the next try and adds a start-log line
// "SaveWorkbook Kestrum1......Failed". Main thread only.
namespace SampleSaves {

inline constexpr int TimerIntervalMs = 1000;

void Save(XlsxStore& store, bool force);

}  // namespace SampleSaves
