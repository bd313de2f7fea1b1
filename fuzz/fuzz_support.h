#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/prompter.h"

// What every fuzz target shares: a program folder of its own (made once per process with
// mkdtemp), a prompter that answers every box silently, input split into lines or fields, and a
// failure that stops the run with a message.
namespace FuzzSupport {

// The process's own program folder, installed as the program folder; removed at exit.
const std::filesystem::path& ProgramFolder();

// Writes the bytes to the file in the program folder and returns its path.
std::filesystem::path WriteFile(const std::string& name, std::string_view bytes);

// The bytes of a file; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& file);

// Answers every box with its default, quietly: a fuzz run shows thousands.
class QuietPrompter final : public IPrompter {
 public:
  MessageButton Message(const MessageRequest& request) override {
    return Prompter::DefaultAnswer(request);
  }
  void Beep() override {}
};

// Installs the quiet prompter for the whole process.
void InstallQuietPrompter();

// Cuts at line feeds; a carriage return before one stays (the readers strip it).
std::vector<std::string> Lines(std::string_view bytes);

// A broken property: says what and aborts, so libFuzzer keeps the input.
[[noreturn]] inline void Fail(const char* what, const std::string& detail = {}) {
  std::fprintf(stderr, "fuzz property broken: %s\n%s\n", what, detail.c_str());
  std::abort();
}

}  // namespace FuzzSupport
