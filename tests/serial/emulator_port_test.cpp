// The port with the system's values against the rectifier emulator, opened and closed as the
// program does between exchanges.
#include <gtest/gtest.h>

#include "serial/com_data_packet.h"
#include "serial/com_port.h"
#include "serial/communication_port.h"
#include "tests/serial/serial_test_support.h"
#include "tests/support/emulator_process.h"
#include "tests/support/temp_program_folder.h"

TEST(EmulatorPort, RepliesArriveAsPacketsAcrossReopening) {
  TempProgramFolder home;
  EmulatorProcess emulator(KESTRUM_RECTIFIER_PATH, {"--port", "COM3"}, home.path());
  ASSERT_EQ(emulator.ReadLine().substr(0, 10), "ready COM3");

  TComPort port;
  TComDataPacket cutter;
  CommunicationPort::LoadLayout(port, cutter);
  cutter.SetStopString("\r");
  EventLog log;
  cutter.OnPacket = [&](TComDataPacket&, const std::string& line) { log.Add(line); };
  port.SetPort("COM3");
  // The emulator keeps the terminal open throughout: the exclusive flag must not outlive Close.
  const std::vector<std::string> sysInfo = {"SysName:Kestrum emulated rectifier", "SysVersion:3.30",
                                            "SysDate:2024-03-01", "SysArt:1"};
  for (int round = 0; round < 2; ++round) {
    port.Open();
    port.WriteStr("SysInfo\r");
    ASSERT_TRUE(log.WaitFor(sysInfo.size()));
    EXPECT_EQ(log.Entries(), sysInfo);
    log.Clear();
    port.Close();
  }
}
