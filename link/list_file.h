#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "link/objects_tree.h"

// The lines of a list file as its loader reads them.
class IListLines {
 public:
  virtual ~IListLines() = default;
  // The next line, cut to the 255 characters a key reader takes; false at the end of the file
  // or after a failure.
  virtual bool Next(std::string& line) = 0;
  // False once opening or reading has failed.
  virtual bool Ok() const = 0;
  // True once a line held a control byte (AsciiText::HasControlByte): the file is damaged, and
  // what its lines gave is only part of what it held. The lines are delivered all the same.
  virtual bool Damaged() const = 0;
};

// The files that keep the objects tree's lists between runs (rectifiers.cfg, devices.cfg,
// electrolytes.cfg), the reference electrodes' and configs.cfg: read line by line (CR LF or LF, a
// byte order mark skipped), saved whole and atomically with CR LF. A file that exists but could not
// be read whole is backed up to "<name>.bak" before it is next saved, so that a partly loaded file
// never silently replaces a good one; the lists and configs.cfg count a damaged file (a control
// byte in a line) as read in part. Main thread only.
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

// Loads the list kept in fileName in the program folder into root's branch, which is emptied
// first: read takes the file's lines and adds the items it reads. A file not read to its end
// keeps the items read before the failure and is marked for the backup. The start log gets
// logName with the result. A damaged file is read to its end as any other, but counts as read
// in part: the result is false and the file is marked for the backup.
bool LoadList(TTreeNode& root, const char* fileName, const char* logName,
              bool (*read)(TTreeNode& root, IListLines& lines));

// Saves the lines that make up root's branch to fileName in the program folder; the start log
// gets logName with the result. Never throws.
bool SaveList(const TTreeNode& root, const char* fileName, const char* logName,
              std::vector<std::string> (*lines)(const TTreeNode& root));

// Reads the blocks of a list whose every item is one block: a line that is exactly header opens
// a new item, the lines after it up to an empty line go to readLine, and the item is added under
// root as "New" and drawn. An item whose block a read failure cuts short is freed.
template <class Item>
bool ReadItemBlocks(TTreeNode& root, IListLines& lines, const std::string& header,
                    void (*readLine)(const std::string& line, Item& item)) {
  std::string line;
  while (lines.Next(line)) {
    if (line != header)
      continue;
    auto item = std::make_unique<Item>();
    while (lines.Next(line) && !line.empty())
      readLine(line, *item);
    if (!lines.Ok())
      break;
    Item* raw = item.get();
    raw->UpdateNode(3, root.Tree().AddChild(&root, "New", std::move(item)));
  }
  return lines.Ok();
}

}  // namespace ListFile
