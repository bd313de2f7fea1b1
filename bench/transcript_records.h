#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// The emulator's transcript file as the benchmarks count it: each record's tab-separated fields
// (kind, milliseconds, address, raw line, decoded line or note), and the bytes a field stands
// for ("\xHH" is one byte).
namespace TranscriptRecords {

inline std::vector<std::vector<std::string>> Read(const std::filesystem::path& file) {
  std::vector<std::vector<std::string>> records;
  std::ifstream in(file);
  for (std::string record; std::getline(in, record);) {
    std::vector<std::string> fields(1);
    for (char c : record)
      if (c == '\t')
        fields.emplace_back();
      else
        fields.back() += c;
    if (fields.size() >= 4)
      records.push_back(std::move(fields));
  }
  return records;
}

inline double ByteLength(const std::string& field) {
  double length = 0;
  for (std::size_t i = 0; i < field.size(); ++i, ++length)
    if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] == 'x')
      i += 3;
  return length;
}

}  // namespace TranscriptRecords
