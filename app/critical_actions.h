#pragma once

// The actions of the main window's critical action list. The list's execute event runs before
// each of them and swallows it while an operation holds the serial port.
enum class TCriticalAction {
  DownloadCmd,
  StopCmd,
  PauseCmd,
  RunCmd,
  AntiBurnCmd,
  TaskTimerAction,
  ConnectCmd,
  FlashAction,
  SetIdleAction,
  ZeroOutputAction,
  LocalOperationAction,
  SoftResetAction,
  ConnectAllAction,
  StopNowAction,
  FlashDataAction,
  UploadFlashData,
  DownloadFlashData,
  SetImmediateOutputAction,
  GetMemory,
  IRCompAction,
};
