#include "link/net_handshake.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "link/delay.h"
#include "link/firmware_gates.h"
#include "link/net_form.h"
#include "link/rectifier.h"
#include "link/shared_texts.h"
#include "link/version_numbers.h"
#include "platform/prompter.h"

namespace NetHandshake {
namespace {

const std::string Cr = "\r";

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos)
    return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The value of a "SysArt:" line: a whole 32-bit decimal kept to its low 16 bits; 0 when the text
// is no such number.
std::uint16_t ArticleValue(std::string_view text) {
  text = Trimmed(text);
  if (!text.empty() && text.front() == '+')
    text.remove_prefix(1);
  std::int32_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty())
    return 0;
  return static_cast<std::uint16_t>(value);
}

// Sends "SysInfo" and reads its answer into the rectifier. Nothing when no four lines came
// within the time-out; else the number of lines that held a key.
std::optional<int> ReadSystemInformation(TNetForm& net, const std::string& prefix,
                                         TRectifier& rectifier) {
  net.SendCommand(prefix, "SysInfo", Cr);
  if (!net.WaitForLines(4, 500))
    return std::nullopt;
  static constexpr std::array<std::string_view, 4> Keys = {
      "SysName:", "SysVersion:", "SysDate:", "SysArt:"};
  int keyed = 0;
  std::string line;
  while (net.PopReply(line)) {
    // The first key found anywhere in the line decides; that many characters go from its start.
    for (std::size_t k = 0; k < Keys.size(); ++k) {
      if (line.find(Keys[k]) == std::string::npos)
        continue;
      const std::string value = line.size() > Keys[k].size() ? line.substr(Keys[k].size()) : "";
      switch (k) {
        case 0:
          rectifier.SysName = value.substr(0, 255);
          break;
        case 1:
          rectifier.SysVersion = VersionValue(value);
          break;
        case 2:
          rectifier.SysDate = value.substr(0, 255);
          break;
        case 3:
          rectifier.SysArt = ArticleValue(value);
          break;
      }
      ++keyed;
      break;
    }
  }
  return keyed;
}

// One line answering `command`, or nothing.
std::optional<std::string> AskOneLine(TNetForm& net, const std::string& prefix,
                                      const std::string& command) {
  net.SendCommand(prefix, command, Cr);
  std::string line;
  if (net.WaitForLines(1, 500) && net.PopReply(line))
    return line;
  return std::nullopt;
}

}  // namespace

double VersionValue(std::string_view text) {
  text = Trimmed(text);
  if (!text.empty() && text.front() == '+')
    text.remove_prefix(1);
  double value = 0;
  auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  if (error != std::errc() || end != text.data() + text.size() || text.empty())
    return 0;
  return value;
}

std::string TwoDecimals(double version) {
  const FirmwareGates::Millionths millionths = FirmwareGates::ToMillionths(version);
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
    NetMain::ProcessName = "EstablishComm";
    TNetForm::PortHold hold = net.OpenPort(rectifier.PCPort, rectifier.NetAddress);
    if (!hold)
      return false;
    const std::string& prefix = hold.Prefix();
    rectifier.ClearSystemInfo();

    // Wake the interface; it answers nothing.
    net.SendCommand(prefix, "Dummy", Cr);
    SharedUtils::DelayMs(WakeDelayMs);

    // The system information always goes by name.
    TNetForm::SettingOverride byName = net.OverrideQuickCommands(false);
    std::optional<int> keyed = ReadSystemInformation(net, prefix, rectifier);
    if (!keyed)
      return false;
    ok = *keyed == 4;
    // Firmware from 2.2 up to 3.0 starts its main program on "RunVorn"; then ask once more.
    if (ok && FirmwareGates::NeedsRestart(rectifier.SysVersion)) {
      net.SendCommand(prefix, "RunVorn", Cr);
      std::string ignored;
      if (net.WaitForLines(1, 1500))
        net.PopReply(ignored);
      net.SendCommand(prefix, "Dummy", Cr);
      SharedUtils::DelayMs(WakeDelayMs);
      keyed = ReadSystemInformation(net, prefix, rectifier);
      if (!keyed)
        return false;
      ok = *keyed == 4;
    }
    if (ok)
      ok = CheckFirmware(rectifier);
    byName.Restore();

    std::optional<std::string> flashable = AskOneLine(net, prefix, "GetFlashable");
    rectifier.FlashData.Flashable = flashable && *flashable == "Flashable";

    if (ok) {
      if (std::optional<std::string> serial = AskOneLine(net, prefix, "GetSerialNumber")) {
        rectifier.ReportedSerial = serial->substr(0, 255);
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
