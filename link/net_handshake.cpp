#include "link/net_handshake.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "link/delay.h"
#include "link/exchange.h"
#include "link/firmware_gates.h"
#include "link/net_form.h"
#include "link/rectifier.h"
#include "link/reply_lines.h"
#include "link/shared_texts.h"
#include "link/version_numbers.h"
#include "platform/prompter.h"

namespace NetHandshake {
namespace {

// SysName, SysVersion, SysDate and SysArt.
constexpr std::uint16_t SysInfoLines = 4;

// Sends "SysInfo" and reads its answer into the rectifier. Nothing when no four lines came
// within the time-out; else the number of lines that held a key.
std::optional<int> ReadSystemInformation(TExchange& exchange, TRectifier& rectifier) {
  exchange.Send("SysInfo");
  if (exchange.WaitForLines(SysInfoLines, 500) != TExchangeOutcome::Answered)
    return std::nullopt;
  using TKey = ReplyLines::TSysInfoLine::TKey;
  int keyed = 0;
  for (const std::string& line : exchange.TakeAllReplies()) {
    const std::optional<ReplyLines::TSysInfoLine> info = ReplyLines::ReadSysInfoLine(line);
    if (!info)
      continue;
    switch (info->key) {
      case TKey::Name:
        rectifier.SysName = info->value.substr(0, 255);
        break;
      case TKey::Version:
        rectifier.SysVersion = ReplyLines::VersionValue(info->value);
        break;
      case TKey::Date:
        rectifier.SysDate = info->value.substr(0, 255);
        break;
      case TKey::Article:
        rectifier.SysArt = ReplyLines::ArticleValue(info->value);
        break;
    }
    ++keyed;
  }
  return keyed;
}

// The version in whole millionths, so that 3.495 (a double a little below it) is written as
// 3.50. Not-a-number gives 0; magnitudes beyond a million stop there.
std::int64_t WholeMillionths(double version) {
  constexpr double Limit = 1e12;
  if (std::isnan(version))
    return 0;
  return std::llround(std::clamp(version * 1e6, -Limit, Limit));
}

}  // namespace

std::string TwoDecimals(double version) {
  const std::int64_t millionths = WholeMillionths(version);
  const std::int64_t magnitude = std::llabs(millionths);
  const std::int64_t hundredths = (magnitude + 5000) / 10000;
  std::string text = std::to_string(hundredths / 100) + ".";
  const std::int64_t cents = hundredths % 100;
  text += (cents < 10 ? "0" : "") + std::to_string(cents);
  return millionths < 0 && hundredths != 0 ? "-" + text : text;
}

std::string FirmwareMessage(const TRectifier& rectifier) {
  const double version = rectifier.SysVersion;
  const std::string program = SharedUtils::ProgramName;
  const std::string opening = "The firmware version " + TwoDecimals(version) +
                              " inside rectifier no. " + std::to_string(rectifier.Number) + " (" +
                              rectifier.Name + ")" + Cr;
  std::string text;
  if (FirmwareGates::IsTooOld(version))
    text = opening + "is too old for this " + program + " version " + SharedUtils::VersionText() +
           "." + Cr + "Please update firmware.";
  else if (FirmwareGates::IsTooNew(version))
    text = opening + "is too new for this " + program + " version " + SharedUtils::VersionText() +
           "." + Cr + "Please update " + program + ".";
  else
    return {};
  return text + Cr + Cr + program + " will only allow you to design, not run.";
}

bool CheckFirmware(const TRectifier& rectifier) {
  const std::string text = FirmwareMessage(rectifier);
  if (text.empty())
    return true;
  MessageRequest box;
  box.caption = "Incompatible Firmware Version";
  box.text = text;
  box.icon = MessageIcon::Exclamation;
  Prompter::Current().Message(box);
  return false;
}

bool EstablishComm(TNetForm& net, TRectifier& rectifier) {
  bool ok = false;
  try {
    TExchange exchange(net, "EstablishComm", rectifier);
    if (!exchange)
      return false;
    rectifier.ClearSystemInfo();

    // Wake the interface; it answers nothing.
    exchange.Send("Dummy");
    SharedUtils::DelayMs(WakeDelayMs);

    // The system information always goes by name.
    TNetForm::SettingOverride byName = net.OverrideQuickCommands(false);
    std::optional<int> keyed = ReadSystemInformation(exchange, rectifier);
    if (!keyed)
      return false;
    ok = *keyed == 4;
    // Firmware from 2.2 up to 3.0 starts its main program on "RunVorn"; then ask once more.
    if (ok && FirmwareGates::NeedsRestart(rectifier.SysVersion)) {
      exchange.AskLine("RunVorn", 1500);
      exchange.Send("Dummy");
      SharedUtils::DelayMs(WakeDelayMs);
      keyed = ReadSystemInformation(exchange, rectifier);
      if (!keyed)
        return false;
      ok = *keyed == 4;
    }
    if (ok)
      ok = CheckFirmware(rectifier);
    byName.Restore();

    const TReply flashable = exchange.AskLine("GetFlashable", 500);
    rectifier.FlashData.Flashable = flashable.line && *flashable.line == "Flashable";

    if (ok) {
      if (const TReply serial = exchange.AskLine("GetSerialNumber", 500); serial.line) {
        rectifier.ReportedSerial = serial.line->substr(0, 255);
        if (rectifier.UseSerialNumber)
          ok = rectifier.ReportedSerial == rectifier.SerialNumber;
        else
          rectifier.SerialNumber = rectifier.ReportedSerial;
      }
    }
  } catch (const std::exception&) {
    // The engine reports its own failures; whatever else goes wrong fails the connection.
    ok = false;
  }
  return ok;
}

}  // namespace NetHandshake
