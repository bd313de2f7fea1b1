// Saving a sampling workbook: one sheet of rows like the sampling timer writes them (the time as
// text, the elapsed seconds, eight channel values: ten values a row), at sizes up to the largest
// the format holds. The store's pace is twenty times the last save's length, so sampling every
// second spends at most 5 % of the main thread saving as long as a save takes under the pace.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <string>

#include "bench/bench_folder.h"
#include "platform/xlsx_store.h"

namespace {

void BM_SaveSampleSheet(benchmark::State& state) {
  BenchFolder folder;
  XlsxStore store(folder.path() / "Samples");
  IWorksheet& sheet = store.AddWorkbook(std::nullopt, 0).AddWorksheetBeforeFirst();
  sheet.SetName("Run.rcp");
  const auto rows = static_cast<std::uint32_t>(state.range(0));
  // The heap in use, blocks mapped on their own (the long lists of rows) included.
  const auto heapInUse = [] {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
  };
  const std::size_t heapBefore = heapInUse();
  for (std::uint32_t row = 1; row <= rows; ++row) {
    const std::string r = std::to_string(row);
    sheet.SetCell("A" + r, std::string("12:34:56"));
    sheet.SetCell("B" + r, static_cast<std::int64_t>(row));
    for (char column = 'C'; column <= 'J'; ++column)
      sheet.SetCell(column + r, row * 0.001 + (column - 'C'));
  }
  const std::size_t heapAfter = heapInUse();
  for (auto _ : state) {
    sheet.SetCell("A1", std::string("changed"));
    store.SaveDue(true);
  }
  state.counters["bytes_per_row"] = static_cast<double>(heapAfter - heapBefore) / rows;
  state.counters["pace_ms"] = static_cast<double>(store.PaceMs("Kestrum1"));
}
BENCHMARK(BM_SaveSampleSheet)
    ->Arg(3600)
    ->Arg(86400)
    ->Arg(262144)
    ->Arg(1048576)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
