#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The lines of a list file as its loader reads them.
class IListLines {
 public:
  virtual ~IListLines() = default;
  // The next line, cut to the 255 characters a key reader takes; false at the end of the file
  // or after a failure.
  virtual bool Next(std::string& line) = 0;
  // False once opening or reading has failed.
  virtual bool Ok() const = 0;
};

// The files that keep the objects tree's lists between runs (rectifiers.cfg, devices.cfg,
// electrolytes.cfg): read line by line (CR LF or LF, a byte order mark skipped), saved whole and
// atomically with CR LF. A file that exists but could not be read whole is backed up to
// "<name>.bak" before it is next saved, so that a partly loaded list never silently replaces a
// good file. Main thread only.
namespace ListFile {

// The lines of file; a missing file gives a source that failed at once.
std::unique_ptr<IListLines> Open(const std::filesystem::path& file);

// What Open uses to read a file; tests install one that fails part way. Empty: the file itself.
using TOpener = std::function<std::unique_ptr<IListLines>(const std::filesystem::path&)>;
void SetOpener(TOpener opener);

// A loader is done with file: readWhole false for a file that exists marks it for the backup.
void ReadFinished(const std::filesystem::path& file, bool readWhole);

// Saves lines to file; a file marked by ReadFinished is first copied to "<name>.bak" (when that
// copy fails, nothing is saved). True when the file was saved.
bool Save(const std::filesystem::path& file, const std::vector<std::string>& lines);

}  // namespace ListFile
