#include "app/stored_recipe_file.h"

#include <filesystem>
#include <vector>

#include "link/error_box.h"
#include "link/exchange.h"
#include "link/firmware_gates.h"
#include "link/net_form.h"
#include "link/rectifier.h"
#include "platform/cp1252.h"
#include "platform/line_reader.h"
#include "platform/line_writer.h"
#include "platform/prompter.h"

namespace StoredRecipeFile {
namespace {

const std::string EndMark = "\x1A";
constexpr std::uint16_t LineTimeoutMs = 500;
constexpr std::uint16_t GetFileTimeoutMs = 20000;

// One line of the file and its acknowledgement: after the first answer, every "Ok" that follows
// is taken, and the first other line is taken and dropped. A missing answer is let go.
void SendAcknowledged(TExchange& exchange, const std::string& line) {
  exchange.Send(line);
  if (exchange.WaitForLines(1, LineTimeoutMs) != TExchangeOutcome::Answered)
    return;
  for (std::optional<std::string> reply = exchange.PopReply(); reply && *reply == "Ok";
       reply = exchange.PopReply()) {
  }
}

bool MayReplace(const std::filesystem::path& file) {
  MessageRequest request;
  request.caption = "Confirm";
  request.text = Cp1252::FromUtf8(file.string()) + " already exists.\rDo you want to replace it?";
  request.icon = MessageIcon::Question;
  request.buttons = mbYes | mbNo;
  request.defaultButton = mbNo;
  return Prompter::Current().Message(request) == mbYes;
}

}  // namespace

void Store(TExchange& exchange, const std::string& fileName) {
  exchange.Send("Format");
  LineReader::Lines file = LineReader::ReadAll(Cp1252::ToUtf8(fileName));
  if (!file.status)
    return;
  std::vector<std::string> lines = std::move(file.lines);
  lines.insert(lines.begin(), fileName);

  const TReply reply = exchange.AskLine("PutFile", LineTimeoutMs);
  if (!reply.line || *reply.line != "Ok")
    return;
  for (const std::string& line : lines)
    SendAcknowledged(exchange, line);
  exchange.Send(EndMark);
}

std::optional<std::string> SafeFileName(const std::string& reported) {
  const std::size_t separator = reported.find_last_of("\\/");
  std::string name = separator == std::string::npos ? reported : reported.substr(separator + 1);
  if (name.empty() || name == "." || name == "..")
    return std::nullopt;
  return name;
}

void FetchToDisk(TNetForm& net, TRectifier& rectifier) {
  net.ProcessName = "CreateMDIFromRectifier";
  if (!FirmwareGates::G1(rectifier.SysVersion) || !rectifier.Connected ||
      !rectifier.IsExpPresent(net))
    return;

  std::vector<std::string> lines;
  {
    // The question above named itself: this exchange names the command again.
    TExchange exchange(net, "CreateMDIFromRectifier", rectifier);
    if (!exchange)
      return;
    exchange.Send({"GetFile", "1"});
    TReplies replies = exchange.ReadInfo(GetFileTimeoutMs);
    if (!replies.Answered())
      return;
    lines = std::move(replies.lines);
  }  // the user is asked with the port free
  if (lines.empty())
    return;

  // The name comes from the rectifier: only its last part is used, and the user decides where.
  const std::optional<std::string> name = SafeFileName(lines.front());
  if (!name)
    return;
  lines.erase(lines.begin());
  SaveFileRequest request;
  request.title = "Save recipe from rectifier";
  request.fileName = *name;
  request.overwritePrompt = false;  // asked below, in this command's words
  const std::optional<std::filesystem::path> chosen = Prompter::Current().SaveFileName(request);
  if (!chosen)
    return;
  if (std::filesystem::exists(*chosen) && !MayReplace(*chosen))
    return;
  if (!LineWriter::WriteAll(*chosen, lines))
    Error::ShowError(1, Cp1252::FromUtf8(chosen->string()));
}

}  // namespace StoredRecipeFile
