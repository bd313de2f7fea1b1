// The key=value readers as a loader uses them: every line of a large section offered to the
// reader of every key in turn.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "link/key_value_readers.h"

namespace {

// Fields the readers fill, one per key that Section writes; the same object takes every block in
// turn, so after a section it holds the values of the last block.
struct Rectifier {
  std::uint16_t number = 0;
  std::string name, uUnit, iUnit, refUnit, polarity, endMode, minTimeUnit, pcPort, netAddress,
      serialNumber;
  bool isDefault = false, asymmetrical = false, currentMode = false, voltageMode = false,
       refMode = false, bothMode = false, useSerialNumber = false;
  std::int32_t maxUc = 0, maxUa = 0, maxIc = 0, maxIa = 0, maxRefc = 0, maxRefa = 0,
               minTimeScale = 0;
  std::uint16_t reversePause = 0;
  float area = 0;
  double ohms = 0;
  IntTriple loop;
};

// Builds the section as a loader would meet it: 29 key=value lines per block, numbered from 1, so
// 10 blocks give 290 lines and 1000 give 29000.
std::vector<std::string> Section(int blocks) {
  std::vector<std::string> lines;
  for (int i = 1; i <= blocks; ++i) {
    const std::string n = std::to_string(i);
    // Block i gives MaxIc=i000 and NetAddress "0" plus the last digit of i, so block 12 writes
    // MaxIc=12000 and NetAddress=02.
    for (const std::string& line :
         std::initializer_list<std::string>{"Number=" + n,
                                            "Note=Rectifier " + n,
                                            "Default=FALSE",
                                            "Asymmetrical=TRUE",
                                            "MaxUc=20000",
                                            "MaxUa=-20000",
                                            "UUnit=mV",
                                            "MaxIc=" + n + "000",
                                            "MaxIa=-5000",
                                            "IUnit=mA",
                                            "MaxRefc=1500",
                                            "MaxRefa=-1500",
                                            "RefUnit=mV",
                                            "CurrentMode=TRUE",
                                            "VoltageMode=TRUE",
                                            "RefMode=FALSE",
                                            "BothMode=FALSE",
                                            "Polarity=Bipolar",
                                            "EndMode=Idle",
                                            "MinTimeScale=1",
                                            "MinTimeUnit=ms",
                                            "ReversePause=10",
                                            "PCPort=COM1",
                                            "NetAddress=0" + n.substr(n.size() - 1),
                                            "SerialNumber=SN" + n,
                                            "UseSerialNumber=TRUE",
                                            "Area= 12.5",
                                            "Ohms=0.125E-1",
                                            "Loop=3,1,2"})
      lines.push_back(line);
  }
  return lines;
}

// Offers one line to the reader of every key, with no stop once a key has matched, as a loader
// does, so each line costs 29 reader calls: 290 lines make 8410 calls.
void ReadLine(const std::string& line, Rectifier& r) {
  using namespace SharedUtils;
  ReadWordValue("Number", line, r.number);
  ReadStringValue("Note", line, r.name, 255);
  ReadBoolValue("Default", line, r.isDefault);
  ReadBoolValue("Asymmetrical", line, r.asymmetrical);
  ReadIntegerValue("MaxUc", line, r.maxUc);
  ReadIntegerValue("MaxUa", line, r.maxUa);
  ReadStringValue("UUnit", line, r.uUnit, 255);
  ReadIntegerValue("MaxIc", line, r.maxIc);
  ReadIntegerValue("MaxIa", line, r.maxIa);
  ReadStringValue("IUnit", line, r.iUnit, 255);
  ReadIntegerValue("MaxRefc", line, r.maxRefc);
  ReadIntegerValue("MaxRefa", line, r.maxRefa);
  ReadStringValue("RefUnit", line, r.refUnit, 255);
  ReadBoolValue("CurrentMode", line, r.currentMode);
  ReadBoolValue("VoltageMode", line, r.voltageMode);
  ReadBoolValue("RefMode", line, r.refMode);
  ReadBoolValue("BothMode", line, r.bothMode);
  ReadStringValue("Polarity", line, r.polarity, 255);
  ReadStringValue("EndMode", line, r.endMode, 255);
  ReadIntegerValue("MinTimeScale", line, r.minTimeScale);
  ReadStringValue("MinTimeUnit", line, r.minTimeUnit, 255);
  ReadWordValue("ReversePause", line, r.reversePause);
  ReadStringValue("PCPort", line, r.pcPort, 255);
  // The length argument here is 2, against 255 for the other strings; the addresses Section writes
  // are always two characters long.
  ReadStringValue("NetAddress", line, r.netAddress, 2);
  ReadStringValue("SerialNumber", line, r.serialNumber, 255);
  ReadBoolValue("UseSerialNumber", line, r.useSerialNumber);
  // Area is written with a space after the '=' and Ohms in exponent form, so those two readers
  // parse values that are not plain digits.
  ReadSingleValue("Area", line, r.area);
  ReadDoubleValue("Ohms", line, r.ohms);
  ReadIntTriple("Loop", line, r.loop);
}

void BM_KeyValueReadersOverSection(benchmark::State& state) {
  const std::vector<std::string> lines = Section(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // A fresh Rectifier each iteration, so every pass starts from the same defaults; its
    // construction falls inside the timed loop.
    Rectifier rectifier;
    for (const std::string& line : lines)
      ReadLine(line, rectifier);
    // Keeps the filled fields alive so the reads cannot be dropped as results nobody uses.
    benchmark::DoNotOptimize(rectifier);
  }
  // Counts lines, not reader calls: items per second means section lines read, each of them
  // offered to all 29 readers.
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(lines.size()));
}
// A small section of 290 lines and a large one of 29000, so the rate shows whether the cost per
// line holds as the section grows.
BENCHMARK(BM_KeyValueReadersOverSection)->Arg(10)->Arg(1000);

}  // namespace
