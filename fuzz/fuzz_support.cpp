/*
 * Gives each fuzz process a private program folder made with mkdtemp under the temp directory on
 * the first call to ProgramFolder. The folder is installed as the program folder, gets a "logs"
 * subfolder, and is deleted when statics are destroyed at exit. WriteFile puts inputs there,
 * ReadFile reads bytes back, and Lines splits input at line feeds.
 */
#include "fuzz/fuzz_support.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

#include "platform/program_folder.h"

namespace FuzzSupport {
namespace {

// The folder and its removal at exit.
class Folder {
 public:
  Folder() {
    // mkdtemp fills in the trailing XXXXXX in place, so the pattern string itself holds the
    // created path afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "kestrum-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    path_ = pattern;
    ::ProgramFolder::SetOverride(path_);
    std::filesystem::create_directory(path_ / "logs");
  }
  ~Folder() {
    // The error_code overload keeps a failed removal from throwing out of a destructor at exit.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace

const std::filesystem::path& ProgramFolder() {
  // A function-local static is built once, on first use, and destroyed at process exit.
  static Folder folder;
  return folder.path();
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // A file that cannot be opened yields an empty string.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::filesystem::path WriteFile(const std::string& name, std::string_view bytes) {
  const std::filesystem::path file = ProgramFolder() / name;
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Fail aborts, so a path is returned only when every byte was written.
  if (!out)
    Fail("cannot write the input file", file.string());
  return file;
}

void InstallQuietPrompter() {
  static QuietPrompter prompter;
  Prompter::SetCurrent(&prompter);
}

std::vector<std::string> Lines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // i reaches bytes.size() so the last piece is kept even without a line feed: "a\nb" gives
  // {"a","b"}, "a\n" gives {"a",""}, and empty input gives {""}.
  for (std::size_t i = 0; i <= bytes.size(); ++i) {
    if (i == bytes.size() || bytes[i] == '\n') {
      lines.emplace_back(bytes.substr(start, i - start));
      start = i + 1;
    }
  }
  return lines;
}

}  // namespace FuzzSupport
