#pragma once

#include <string>

#include "recipe/std_link.h"
#include "recipe/waveform.h"

// The recipe element of type "Waveform": one designed waveform that the rectifier plays for a
// number of cycles. It owns its waveform, shows a preview of it with its duration, opens the
// designer on Edit, and shows the remaining time while the rectifier plays it. Main thread only.
class TWaveformLink : public TStdLink {
 public:
  static constexpr std::int32_t WaveformFrameHeight = 139;

  explicit TWaveformLink(ILinkOwner* owner);

  TStdLink* NewLink(ILinkOwner* owner) override;
  // Opens the window's designer on the waveform; a recipe without a rectifier gets a box instead.
  void Edit() override;
  void CopyFrom(const TStdLink& source) override;
  void PaintPreview(ILinkCanvas& canvas) override;
  // Takes the "Duration:" and "Total:" lines: the remaining time of this element and, when the
  // chain's duration is known, of the whole recipe.
  void UpdateStatus(std::vector<std::string>& lines) override;
  std::int32_t DownloadLineCount() const override;
  void AddDownloadLines(std::vector<std::string>& lines) const override;
  void SetSelected(bool value) override;
  void Recalculate() override;
  bool SaveToText(LineWriter& file) const override;
  bool LoadFromBinary(TBinaryRecordReader& file) override;
  bool LoadTextLine(std::string_view line) override;

  // Empty when the waveform can be downloaded to the window's rectifier; otherwise why not.
  std::string DownloadProblem() const;

  // Shown by the frame.
  std::string DurationLabel = "00:00:00";
  std::string RemainsLabel;

  TWaveform Waveform;

 private:
  const TRectifier* BoundRectifier() const;
};

namespace WFLink {

// The factory of "Waveform".
TStdLink* CreateWaveformLink(ILinkOwner* owner);

// Registers "Waveform" in LinkTypeList.
void Initialization();

}  // namespace WFLink
