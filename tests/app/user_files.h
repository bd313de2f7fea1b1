#pragma once

#include <string>
#include <vector>

// A user's settings and list files as an earlier exit left them, three items each (sections of
// configs.cfg), with a TAB, Windows-1252 letters and a key this version does not know, all of
// which are text. The rectifiers hang on COM1 at the addresses 01, 02 and 03, and the settings
// poll every 200 ms.
struct UserFile {
  const char* name;
  std::string text;
  std::string thirdItem;  // the third item's first line

  // The file as a disk that lost bytes leaves it: 16 NUL bytes over the empty line and the
  // header between the second and the third item, so that the two read as one.
  std::string Damaged() const {
    std::string bytes = text;
    const std::size_t header = bytes.find(thirdItem);
    const std::size_t emptyLine = bytes.rfind('\n', header - 2) + 1;
    bytes.replace(emptyLine, 16, std::string(16, '\0'));
    return bytes;
  }
};

inline std::vector<UserFile> UserFiles() {
  return {
      {"configs.cfg",
       "[General]\r\nTaskTimerInterval=200\r\nDefaultCreator=J\xFCrgen\tLab 4\r\nTheme=Dark\r\n"
       "\r\n[Excel]\r\nLinkMethod=1\r\n\r\n"
       "[Immediate outputs]\r\nOutBit0=Rinse\r\nOutBit1=Heater\r\nOutBit2=Pump\r\n"
       "OutBit3=Valve\r\nOutBit4=Lamp\r\n\r\n"
       "[Alarms]\r\nAlarmBeep=TRUE\r\n\r\n"
       "[COM1]\r\nBaudRate=9600\r\nStopBits=1\r\nDataBits=8\r\nParityBits=None\r\n"
       "FlowControl=None\r\n\r\n\r\n",
       "[Immediate outputs]"},
      {"rectifiers.cfg",
       "[Rectifier]\r\nNumber=1\r\nNote=Bath 1\r\nPCPort=COM1\r\nNetAddress=01\r\n\r\n"
       "[Samplers]\r\nChannel=0\r\nName=Temp\r\nEnabled=TRUE\r\nUnit=\xB0"
       "C\r\n\r\n"
       "[Rectifier]\r\nNumber=2\r\nNote=Bath 2\tnickel\r\nPCPort=COM1\r\nNetAddress=02\r\n"
       "Colour=Blue\r\n\r\n"
       "[Samplers]\r\nChannel=1\r\nName=pH\r\n\r\n"
       "[Rectifier]\r\nNumber=3\r\nNote=Bath 3\r\nMaxIc=20\r\nMaxUc=8\r\nPCPort=COM1\r\n"
       "NetAddress=03\r\n\r\n",
       "[Rectifier]\r\nNumber=3"},
      {"devices.cfg",
       "[SerialDevice]\r\nNumber=1\r\nNote=Pump 1\r\nPCPort=COM2\r\nNetAddress=01\r\n\r\n"
       "[SerialDevice]\r\nNumber=2\r\nNote=Thermostat 2\r\nPCPort=COM3\r\nNetAddress=02\r\n"
       "Baud=9600\r\n\r\n"
       "[SerialDevice]\r\nNumber=3\r\nNote=Meter 3\r\nPCPort=COM4\r\nNetAddress=03\r\n"
       "CommandEndChars=LF\r\n\r\n",
       "[SerialDevice]\r\nNumber=3"},
      {"electrolytes.cfg",
       "[Electrolyte]\r\nNumber=1\r\nName=Copper acid\r\nMetal=Cu\r\nDensity=8.960\r\n\r\n"
       "[Electrolyte]\r\nNumber=2\r\nName=Nickel \x84Watts\x93\r\nMetal=Ni\r\n"
       "OxidationState=2\r\nSupplier=Acme\r\n\r\n"
       "[Electrolyte]\r\nNumber=3\r\nName=Gold\r\nMetal=Au\r\nOxidationState=1\r\n\r\n",
       "[Electrolyte]\r\nNumber=3"},
  };
}
