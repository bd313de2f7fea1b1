#pragma once

#include <array>
#include <cstdint>
#include <string>

// The program-wide settings record. Its initial values are the defaults, so a missing
// configs.cfg or a missing key leaves the default in force. The main window loads it from
// configs.cfg while it is created and writes it back when it closes; between the two the
// settings dialog edits it and every part of the program reads it directly. Texts are CP1252,
// at most 255 characters. Main thread only; an operation that switches a field for its duration
// (UseQuickCommands, IgnoreBufferChars) restores it before it returns.
struct TOptions {
  bool AutoStartSampler = false;        // kept in the file only; always saved as FALSE
  bool AutoStartQPT = false;            // kept in the file only; always saved as FALSE
  bool FrameElements = false;           // kept in the file only; always saved as FALSE
  bool ShowNumbers = true;              // kept in the file only; always saved as TRUE
  bool ViewDevices = true;              // the objects panel and its splitter are shown
  std::int32_t ViewDevicesWidth = 200;  // pixels
  bool ConnectAtStartup = true;
  bool ShowMaxRatingInTree = true;
  bool IgnoreBufferChars = true;
  std::int32_t TaskTimerInterval = 1000;  // ms
  bool UseQuickCommands = true;
  bool StoreExperimentWhenDownloading = false;
  bool MustDownloadAfterStop = false;
  bool StartPowerUnitBeforeRun = false;
  bool AlwaysUseFlashParams = true;
  float DefaultArea = 1.0f;  // cm2
  std::string DefaultCreator;
  std::array<std::string, 8> OutBit = {"n/a", "n/a", "n/a", "n/a",
                                       "n/a", "n/a", "n/a", "n/a"};  // "n/a": not wired
  bool AlarmIgnore = true;
  bool AlarmPause = false;
  bool AlarmBeep = false;
  bool AlarmShowWarning = false;
  bool AlarmSendEmail = false;
  std::string AlarmServer = "Server";
  std::string AlarmSender = "Sender";
  std::string AlarmRecipient = "Recipient";
  std::string AlarmPassword = "Tulipfar";
  bool LogAllCommunication = false;
  std::string RemotePanelRecipeDirectory;
  bool UseVoc = true;
  std::uint8_t LinkMethod = 0;  // spreadsheet link: 0 never, 1 to a running one, 2 also start one

  bool operator==(const TOptions&) const = default;
};

// The one settings record of the program.
extern TOptions Options;
