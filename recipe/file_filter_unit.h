#pragma once

#include <string>

// Obsolete experiment files (".exp") of the oldest programs, made readable: the Open command
// converts one into a recipe file of the same name with the recipe extension before opening it.
// Main thread only.
namespace FileFilterUnit {

// The name a converted file gets: the experiment file's name with the recipe extension (CP1252).
std::string ConvertedFileName(const std::string& fileName);

// Reads the experiment file (CP1252 name) as laid out, builds its recipe in memory and writes it
// in the text format under ConvertedFileName, replacing the file atomically. Waveform items
// become waveform elements; items of other kinds are left out (one message gives their number),
// with the loops joined to them. An existing target is replaced only when the user agrees. True
// when the converted file was written; every failure has shown its one message, and then
// nothing on disk has changed.
bool ConvertObsoleteFile(const std::string& fileName);

}  // namespace FileFilterUnit
