/*
 * Reads list files through IListLines, whose source SetOpener can replace, and keeps a set of
 * files read only in part so that the next Save copies them aside first. LoadList empties the
 * branch, reads, and records the outcome with ReadFinished; Save checks that record and clears it.
 * LoadList and SaveList both log their result to LogList.
 */
#include "link/list_file.h"

#include <set>

#include "link/key_value_readers.h"
#include "link/log_list.h"
#include "platform/ascii_text.h"
#include "platform/atomic_save.h"
#include "platform/file_io.h"
#include "platform/line_reader.h"
#include "platform/line_writer.h"
#include "platform/program_folder.h"

namespace ListFile {
namespace {

class FileLines final : public IListLines {
 public:
  explicit FileLines(const std::filesystem::path& file) : reader_(file) {}

  bool Next(std::string& line) override {
    if (!reader_.Next(line))
      return false;
    // The whole line is looked at: a damaged tail is damage too.
    damaged_ = damaged_ || AsciiText::HasControlByte(line);
    if (line.size() > SharedUtils::MaxKeyValueLength)
      line.resize(SharedUtils::MaxKeyValueLength);
    return true;
  }
  bool Ok() const override { return reader_.status().ok; }
  bool Damaged() const override { return damaged_; }

 private:
  LineReader reader_;
  bool damaged_ = false;
};

TOpener& Opener() {
  static TOpener opener;
  return opener;
}

// Files read only in part since their last save.
std::set<std::filesystem::path>& NeedBackup() {
  // Entries are keyed by the path as passed, so one file named in two ways makes two entries.
  static std::set<std::filesystem::path> files;
  return files;
}

bool Backup(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::exists(file, error) && !error)
    return true;  // gone since: nothing to keep
  std::string bytes;
  // When its existence could not be told, the copy is still attempted; a file that cannot be read
  // fails the backup, and with it the save.
  if (!FileIo::ReadAll(file, bytes))
    return false;
  std::filesystem::path backup = file;
  backup += ".bak";
  return AtomicSave::Save(backup, bytes).ok;
}

}  // namespace

std::unique_ptr<IListLines> Open(const std::filesystem::path& file) {
  if (Opener())
    return Opener()(file);
  return std::make_unique<FileLines>(file);
}

void SetOpener(TOpener opener) {
  Opener() = std::move(opener);
}

void ReadFinished(const std::filesystem::path& file, bool readWhole) {
  std::error_code error;
  // When it cannot be told whether the file exists, it is kept as if it did.
  const bool exists = std::filesystem::exists(file, error) || error;
  if (readWhole || !exists)
    NeedBackup().erase(file);
  else
    NeedBackup().insert(file);
}

bool Save(const std::filesystem::path& file, const std::vector<std::string>& lines) {
  if (NeedBackup().count(file) != 0) {
    if (!Backup(file))
      return false;
  }
  if (!LineWriter::WriteAll(file, lines).ok)
    return false;
  // The mark is dropped only after a successful write; a failed write leaves it, so the next Save
  // backs the file up again.
  NeedBackup().erase(file);
  return true;
}

bool LoadList(TTreeNode& root, const char* fileName, const char* logName,
              bool (*read)(TTreeNode& root, IListLines& lines)) {
  // Emptied before the read, so a failed or throwing load leaves only the items read before that
  // point.
  root.Tree().DeleteChildren(&root);
  bool loaded = false;
  try {
    const std::filesystem::path file = ProgramFolder::Get() / fileName;
    const std::unique_ptr<IListLines> lines = Open(file);
    loaded = read(root, *lines) && !lines->Damaged();
    ReadFinished(file, loaded);
  } catch (const std::exception&) {
    // A throw skips ReadFinished, so the file's backup mark stays as it was.
    loaded = false;
  }
  SharedUtils::LogList.push_back(logName + SharedUtils::SuccessText(loaded));
  return loaded;
}

bool SaveList(const TTreeNode& root, const char* fileName, const char* logName,
              std::vector<std::string> (*lines)(const TTreeNode& root)) {
  bool saved = false;
  try {
    // lines(root) is built inside the try, so a throw while building counts as a failed save.
    saved = Save(ProgramFolder::Get() / fileName, lines(root));
  } catch (const std::exception&) {
    saved = false;
  }
  SharedUtils::LogList.push_back(logName + SharedUtils::SuccessText(saved));
  return saved;
}

}  // namespace ListFile
