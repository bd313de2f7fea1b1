#include "link/rectifier.h"

TRectifier::TRectifier() {
  Name = "New";
  ClearSystemInfo();
}

void TRectifier::ClearSystemInfo() {
  ReportedSerial.clear();
  SysName.clear();
  SysDate.clear();
  SysArt = 0;
  SysVersion = 0;
  TFlashData cleared;
  cleared.IUnit = FlashData.IUnit;
  cleared.UUnit = FlashData.UUnit;
  cleared.RefUnit = FlashData.RefUnit;
  FlashData = cleared;
  for (TSamplerChannel& channel : SamplerChannels)
    channel.Present = false;
  HasScope = false;
}
