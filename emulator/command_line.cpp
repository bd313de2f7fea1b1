/*
 * Turns the program's argument list into ProgramOptions or an error text, and supplies the usage
 * text and the port-name test. Parse walks the arguments once: each must start with "--", and its
 * value comes after "=" or from the next argument when the option takes one. Unit options go to
 * the last unit in the list, which starts with one unit and grows with each "--unit". After the
 * walk, the clash between the two clock options and Check's whole-program rules give the final
 * error. The first error stops parsing, and the result still holds the options read up to that
 * point.
 */
#include "emulator/command_line.h"

#include <set>

#include "emulator/wire_text.h"

namespace CommandLine {
namespace {

struct Argument {
  std::string name;
  std::optional<std::string> value;
};

// Rules that need all options at once. No two units may share a net address, and the empty address
// counts too, so two units without "--address" clash. "--say" needs a control socket to send to.
// Returns the first problem, or an empty text.
std::string Check(const ProgramOptions& options) {
  std::set<std::string> addresses;
  for (const UnitOptions& unit : options.units)
    if (!addresses.insert(unit.address).second)
      return unit.address.empty() ? "two units without a net address"
                                  : "two units with net address " + unit.address;
  if (options.say && !options.control)
    return "--say needs --control PATH";
  return {};
}

}  // namespace

// Accepts 4 to 6 characters: "COM", then one to three digits with no leading zero. "COM1" and
// "COM999" pass; "COM0", "COM01", "com1" and "COM1A" fail.
bool IsPortName(std::string_view name) {
  if (name.size() < 4 || name.size() > 6 || name.substr(0, 3) != "COM" || name[3] == '0')
    return false;
  for (char c : name.substr(3))
    if (c < '0' || c > '9')
      return false;
  return true;
}

Result Parse(const std::vector<std::string>& arguments) {
  Result result;
  ProgramOptions& options = result.options;
  bool scaleGiven = false;
  bool manualGiven = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string_view text = arguments[i];
    // A bare "--" and anything without the prefix are both rejected, so positional arguments are
    // never accepted.
    if (text.substr(0, 2) != "--" || text.size() == 2) {
      result.error = "unexpected argument " + std::string(text);
      return result;
    }
    text.remove_prefix(2);
    // Only the first "=" splits, so "--flash=MaxIc=20" gives the name "flash" and the value
    // "MaxIc=20".
    std::size_t equals = text.find('=');
    std::string name(text.substr(0, equals));
    std::optional<std::string> value;
    if (equals != std::string_view::npos)
      value = std::string(text.substr(equals + 1));

    // Unit options are asked first; nullopt means the name is not a unit option, and then the
    // program options decide. A name unknown to both counts as taking no value, so "--bogus=1"
    // reports "takes no value" before "unknown option".
    std::optional<bool> unitTakesValue = UnitOptionNames::TakesValue(name);
    bool takesValue = unitTakesValue
                          ? *unitTakesValue
                          : name == "port" || name == "home" || name == "control" ||
                                name == "transcript" || name == "say" || name == "time-scale";
    // Without "=value" the next argument becomes the value whatever it looks like, so "--home
    // --help" sets home to "--help".
    if (takesValue && !value) {
      if (i + 1 == arguments.size()) {
        result.error = "--" + name + " needs a value";
        return result;
      }
      value = arguments[++i];
    } else if (!takesValue && value) {
      result.error = "--" + name + " takes no value";
      return result;
    }

    // The unit list starts with one entry and only grows here, so back() is the unit of the latest
    // "--unit", or the first unit before any.
    if (unitTakesValue) {
      std::optional<std::string_view> given;
      if (value)
        given = *value;
      std::string error = UnitOptionNames::Apply(options.units.back(), name, given);
      if (!error.empty()) {
        result.error = "--" + name + " " + error;
        return result;
      }
    } else if (name == "unit") {
      options.units.emplace_back();
    } else if (name == "port") {
      if (!IsPortName(*value)) {
        result.error = "--port needs COM and a number, such as COM1";
        return result;
      }
      options.port = *value;
    } else if (name == "home") {
      options.home = *value;
    } else if (name == "control") {
      options.control = *value;
    } else if (name == "transcript") {
      options.transcript = *value;
    } else if (name == "say") {
      options.say = *value;
    } else if (name == "time-scale") {
      // Zero and negative scales are refused because a scale of 0 stands for the manual clock.
      std::optional<double> scale = WireText::ParseDecimal(*value);
      if (!scale || *scale <= 0) {
        result.error = "--time-scale needs a number above 0";
        return result;
      }
      options.timeScale = *scale;
      scaleGiven = true;
    } else if (name == "manual-clock") {
      // The two flags record which clock options appeared, so the clash is reported in either
      // order, after the loop.
      options.timeScale = 0;
      manualGiven = true;
    } else if (name == "help") {
      options.help = true;
    } else {
      result.error = "unknown option --" + name;
      return result;
    }
  }
  // At most one error is returned: Check runs only when the clock clash is absent.
  if (scaleGiven && manualGiven)
    result.error = "--time-scale and --manual-clock exclude each other";
  else
    result.error = Check(options);
  return result;
}

std::string Usage() {
  return R"(usage: kestrum-rectifier [OPTIONS] [--unit UNIT-OPTIONS]...
       kestrum-rectifier --control PATH --say "COMMAND"

Plays rectifier firmware on a pseudo-terminal linked as ports/COMn in the program folder.

Line options:
  --port COMn               port name to serve (default COM1)
  --home DIR                program folder (default: KESTRUM_HOME, else this program's folder)
  --control PATH            control socket; one command per line
  --transcript FILE         write every line received and sent
  --time-scale X            rectifier time runs X times real time (default 1)
  --manual-clock            rectifier time moves only on "advance"
  --unit                    the options that follow describe the next unit on the line

Unit options:
  --address AA              net address (default none; 00 is none)
  --instrument              an auxiliary instrument instead of a rectifier
  --version V               firmware version as SysInfo writes it (default 3.30)
  --version-after-runvorn V version reported after RunVorn
  --sysname TEXT  --sysdate TEXT  --sysart N
  --serial S                serial number
  --not-flashable           answer GetFlashable with another word
  --loader-name TEXT        the flash loader's SysName (default "Kestrum Flash Loader")
  --loader-version V        the flash loader's SysVersion, any text (default 3.10)
  --loader-date TEXT        the flash loader's SysDate
  --flash-count N           the loader's flash cycles so far (default 0)
  --flash KEY[=VALUE]       any key of the GetRectifierInfo block (MaxIc=20, QMeter=off, ...)
  --vin K,NAME,UNIT,VALUE   sampler input K (0-7) and its reading
  --info-form numeric|text  form of the GetRectifierInfo block (default numeric)
  --memory N  --ram-usage PCT  --vref MV  --dual PCT  --outputs BYTE
  --dir NAME                a further name listed by Dir
  --max-links N             longest chain (default 200)
  --charge CATH,AN          currents in A while a waveform plays (default 1,0)
  --nolink-dwell MS         time a serial-device element takes (default 2000)
  --delay MS | CMD=MS       reply delay, for all commands or one
  --line-gap MS             time between the lines of one reply
  --fault KIND[=CMD]        silent, garbage, drop, extra, error or hangup
  --crlf                    end reply lines with CR LF
)";
}

}  // namespace CommandLine
