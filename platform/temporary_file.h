#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/owned_fd.h"

// The temporary file of a save: made beside its target as "." + the target's name + "." + six
// letters or digits no one can foresee, exclusively and never through a symbolic link
// (mkostemp), so nothing another user plants in the folder is ever opened or written, and a
// killed save's leftover can be told by its name. It stays open until it takes its target's place,
// its closing checked then; a library that writes by file name is given OpenName(), which reaches
// exactly this file whatever is at its name meanwhile. It takes the target's place by a rename or a
// link; otherwise it is removed when it goes. Main thread.
class TemporaryFile {
 public:
  // Made beside `target` with mode 0600; none, with the system's error, when it cannot be.
  static std::optional<TemporaryFile> Beside(const std::filesystem::path& target, int& error);
  // Made beside `target` with the mode of a file the program makes anew (UsualMode); none when
  // it cannot be, with the system's error when asked for.
  static std::optional<TemporaryFile> ForNewFile(const std::filesystem::path& target);
  static std::optional<TemporaryFile> ForNewFile(const std::filesystem::path& target, int& error);
  ~TemporaryFile();
  TemporaryFile(TemporaryFile&& other) noexcept;
  TemporaryFile& operator=(TemporaryFile&& other) noexcept;
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  // The name of the target a temporary file of this name was made for; none when the name is not
  // one a temporary file is given.
  static std::optional<std::string_view> TargetOf(std::string_view name);

  // 0666 less the process's file-creation mask: the mode of a file the program makes anew.
  static mode_t UsualMode();

  int Fd() const { return fd_.get(); }
  const std::filesystem::path& Path() const { return path_; }
  // "/proc/self/fd/N": this very file, for a library that opens files by name.
  std::filesystem::path OpenName() const;

  // Closes it and renames it over `target` (a file, or a symbolic link that is replaced itself);
  // 0 or the system's error (of the closing too). Refused (EEXIST) when its name no longer names
  // this file.
  int RenameOver(const std::filesystem::path& target);
  // Gives this very file the name `target` only when nothing is there yet; 0 or the system's
  // error (EEXIST when something is). Its own name goes when it goes.
  int LinkAs(const std::filesystem::path& target) const;

 private:
  TemporaryFile(OwnedFd fd, std::filesystem::path path)
      : fd_(std::move(fd)), path_(std::move(path)) {}
  void Remove();

  OwnedFd fd_;
  std::filesystem::path path_;  // empty once renamed over its target
};
