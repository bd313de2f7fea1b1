#include "link/rectifier.h"

#include <cmath>
#include <limits>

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

std::int32_t TRectifier::RefToDac(double potential) const {
  if (MaxRefc == 0)
    return 0;
  long double value = Polarity == polBipolar
                          ? std::nearbyintl(1000.0L / MaxRefc * potential)
                          : std::nearbyintl(2000.0L / MaxRefc * potential) - 1000;
  // Also false for not-a-number.
  if (!(value >= std::numeric_limits<std::int32_t>::min() &&
        value <= std::numeric_limits<std::int32_t>::max()))
    return 0;
  return static_cast<std::int32_t>(value);
}
