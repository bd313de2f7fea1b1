#pragma once

#include <optional>
#include <string>

class TExchange;
class TNetForm;
class TRectifier;

// The recipe file a rectifier can keep beside its chain: stored during a download on newer
// firmware, and fetched back to disk from the Debug menu. Main thread only.
namespace StoredRecipeFile {

// Stores the file fileName (CP1252) in the rectifier through an exchange that holds its port:
// "Format", then "PutFile" and, when it is answered "Ok", the file's name and its lines, each
// acknowledged, and the end mark (a line of the single character 26), which follows even when a
// line went unanswered. A file that cannot be read is not stored.
void Store(TExchange& exchange, const std::string& fileName);

// The name to write a fetched file under: the last part of the name the rectifier gave (after
// its last "\" or "/"); none for an empty, "." or ".." name.
std::optional<std::string> SafeFileName(const std::string& reported);

// Fetches the file stored in a connected rectifier on firmware 3.079 and later ("GetFile") and
// writes it where the user chooses, starting from its own name; an existing file is replaced
// only after the user agrees. Nothing is written when no file comes, the name is unsafe or the
// user cancels.
void FetchToDisk(TNetForm& net, TRectifier& rectifier);

}  // namespace StoredRecipeFile
