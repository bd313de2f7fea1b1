/*
 * Checks how CommandLine::Parse turns an argument list into ProgramOptions or an error text.
 * Options before any --unit describe the first unit, each --unit starts a new one, and
 * program-wide options such as --port and --manual-clock stay global. Conflicting or malformed
 * arguments yield one fixed error message.
 */
#include "emulator/command_line.h"

#include <gtest/gtest.h>

TEST(CommandLine, UnitOptionsGoToTheUnitBeingDescribed) {
  // Options may be written as a separate value or after "=". The second unit gets --instrument,
  // its own address and the delay, none of which touch the first unit.
  CommandLine::Result result =
      CommandLine::Parse({"--address", "05", "--version=3.078", "--port", "COM12", "--unit",
                          "--instrument", "--address=12", "--delay", "*6=40", "--manual-clock"});
  ASSERT_EQ(result.error, "");
  const ProgramOptions& options = result.options;
  EXPECT_EQ(options.port, "COM12");
  // --manual-clock leaves the time scale at 0.
  EXPECT_EQ(options.timeScale, 0);
  ASSERT_EQ(options.units.size(), 2u);
  EXPECT_EQ(options.units[0].address, "05");
  EXPECT_EQ(options.units[0].version, "3.078");
  EXPECT_FALSE(options.units[0].instrument);
  EXPECT_TRUE(options.units[1].instrument);
  EXPECT_EQ(options.units[1].address, "12");
  // The delay was keyed by the quick number "*6" yet is found under "SysInfo". Commands with no
  // delay entry give 0.
  EXPECT_EQ(options.units[1].DelayFor("SysInfo"), 40);
  EXPECT_EQ(options.units[1].DelayFor("RunStatus"), 0);
}

// Each row must produce exactly the given error text. Address "00" counts as no net address, so
// two units with "00" and none conflict. An argument without a leading option is refused by name.
TEST(CommandLine, ContradictionsAreRefused) {
  struct Case {
    std::vector<std::string> arguments;
    const char* error;
  } cases[] = {
      {{"--address", "05", "--unit", "--address", "05"}, "two units with net address 05"},
      {{"--unit"}, "two units without a net address"},
      {{"--address", "00", "--unit"}, "two units without a net address"},
      {{"--time-scale", "2", "--manual-clock"},
       "--time-scale and --manual-clock exclude each other"},
      {{"--say", "show"}, "--say needs --control PATH"},
      {{"--crlf=on"}, "--crlf takes no value"},
      {{"--port", "COM1000"}, "--port needs COM and a number, such as COM1"},
      {{"--vin", "8,T,C,1"}, "--vin needs an input from 0 to 7"},
      {{"--flash", "Polarity=2"}, "--flash needs a whole number from 0 to 1"},
      {{"--fault", "loud"}, "--fault needs silent, garbage, drop, extra, error or hangup"},
      {{"COM1"}, "unexpected argument COM1"},
  };
  // The first argument labels the failing row.
  for (const Case& c : cases)
    EXPECT_EQ(CommandLine::Parse(c.arguments).error, c.error) << c.arguments[0];
}
