/*
 * Implements the Waveform recipe element on top of TStdLink and hands its waveform to the
 * compiler, preview and text modules. Edit opens the designer, and then Recalculate refreshes the
 * duration, its label and the charge. Painting and downloading both reset the waveform's active
 * track. While the recipe runs, UpdateStatus takes the rectifier's Duration and Total lines and
 * shows the remaining time. The bound rectifier comes from the owner and is null without one.
 */
#include "recipe/wf_link.h"

#include <charconv>

#include "link/options.h"
#include "link/quantity_texts.h"
#include "platform/prompter.h"
#include "recipe/link_types.h"
#include "recipe/recipe_dialogs.h"
#include "recipe/waveform_compiler.h"
#include "recipe/waveform_preview.h"
#include "recipe/waveform_text.h"

namespace {

// Whole seconds as the rectifier reports them; anything but an integer counts as 0.
std::int64_t Seconds(std::string_view text) {
  // The whole text must be one integer, so " +125" gives 125, while "12s", an empty text or a
  // value beyond 32 bits gives 0.
  while (!text.empty() && text.front() == ' ')
    text.remove_prefix(1);
  if (!text.empty() && text.front() == '+')
    text.remove_prefix(1);
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty())
    return 0;
  return value;
}

// The text after the first count characters of line.
std::string_view After(std::string_view line, std::size_t count) {
  // A line no longer than count gives an empty view, which Seconds reads as 0.
  return line.size() > count ? line.substr(count) : std::string_view();
}

}  // namespace

TWaveformLink::TWaveformLink(ILinkOwner* owner) : TStdLink(owner) {
  Height = WaveformFrameHeight;
  Art = "Waveform";
  SetDescription("New waveform");
  UpdateHint();
  HasDuration = true;
  Duration = 0;
  Charge = TChargeData{};

  // The first point is zero output: 0 on a bipolar rectifier, -1000 on a unipolar one or when
  // no rectifier is bound yet.
  const TRectifier* rectifier = BoundRectifier();
  const bool bipolar = rectifier != nullptr && rectifier->Polarity == polBipolar;
  Waveform.VoltagePoints[0].Y = bipolar ? 0 : -1000;
  Waveform.CurrentPoints[0].Y = bipolar ? 0 : -1000;
  // The time units are compared by enum order. A unit below the rectifier's MinTimeUnit is raised
  // to it.
  if (rectifier != nullptr && rectifier->MinTimeUnit > Waveform.XUnit)
    Waveform.XUnit = rectifier->MinTimeUnit;
}

TStdLink* TWaveformLink::NewLink(ILinkOwner* owner) {
  return new TWaveformLink(owner);
}

void TWaveformLink::Edit() {
  TStdLink::Edit();
  // A missing owner is handled like a recipe without a rectifier: the box is shown, and nothing is
  // recalculated or marked modified.
  if (Owner() == nullptr || Owner()->GetRectifierNumber() == 0) {
    Prompter::Current().Message(
        {.caption = "Error",
         .text = "The recipe does not have a rectifier relation.\rDrag a rectifier from the "
                 "Objects Tree onto the recipe window.",
         .icon = MessageIcon::Exclamation,
         .buttons = mbOk});
    return;
  }
  Owner()->GetDialogs().EditWaveform(*Owner(), *this);
  // Duration, label and charge are recomputed, and the recipe marked modified, each time the
  // designer has been opened. Nothing here checks how it was closed.
  Changed();
  Recalculate();
  Owner()->SetModified(true);
}

void TWaveformLink::CopyFrom(const TStdLink& source) {
  TStdLink::CopyFrom(source);
  // Only another waveform element brings its waveform along. Any other source copies just the base
  // fields.
  if (const auto* waveformLink = dynamic_cast<const TWaveformLink*>(&source))
    Waveform.Assign(waveformLink->Waveform);
  Changed();
}

void TWaveformLink::PaintPreview(ILinkCanvas& canvas) {
  for (const WaveformPreview::TTrackLine& line :
       WaveformPreview::Lines(Waveform, canvas.Width(), canvas.Height()))
    canvas.Polyline(line.Colour, WaveformPreview::PenWidth, line.Points);
  // The track drawn last stays active: the designer opens on it, a file writes it last, and older
  // firmware is sent its points.
  Waveform.ActiveParam = WaveformPreview::TrackLeftActive(Waveform);
}

void TWaveformLink::UpdateStatus(std::vector<std::string>& lines) {
  // Matched lines are erased so that later readers do not see them. Erase returns the next
  // position, so the iterator moves on by itself only for kept lines. A line containing both texts
  // counts as Duration.
  for (auto line = lines.begin(); line != lines.end();) {
    if (line->find("Duration:") != std::string::npos) {
      // 9 is the length of "Duration:". For a 60 s element, "Duration: 42" leaves 18 s, since
      // Duration is in microseconds and elapsed seconds are scaled by 1000000.
      const std::int64_t elapsed = Seconds(After(*line, 9));
      RemainsLabel = SharedUtils::DurationToText(Duration - elapsed * 1000000);
      Changed();
    } else if (line->find("Total:") != std::string::npos) {
      const std::int64_t elapsed = Seconds(After(*line, 6));
      const TChainDuration design =
          Owner() != nullptr ? Owner()->GetDesignDuration() : TChainDuration{};
      // Without a valid design duration, the Total line is still consumed but nothing is shown.
      if (design.Valid) {
        Owner()->SetElapsedSeconds(elapsed);
        Owner()->SetChainRemainsText(
            Owner()->GetRepeatForever()
                ? "Forever"
                : SharedUtils::DurationToText(design.Microseconds - elapsed * 1000000));
      }
    } else {
      ++line;
      continue;
    }
    line = lines.erase(line);
  }
}

std::int32_t TWaveformLink::DownloadLineCount() const {
  return WaveformCompiler::DownloadLineCount(Waveform, BoundRectifier());
}

void TWaveformLink::AddDownloadLines(std::vector<std::string>& lines) const {
  // Without an owner, a Voc of 0 is passed.
  WaveformCompiler::AddDownloadLines(Waveform, BoundRectifier(),
                                     Owner() != nullptr ? Owner()->GetVoc() : 0, Options.UseVoc,
                                     lines);
  // The step table is built on one track, which stays active afterwards. Every element type makes
  // its lines without changing itself (a plug-in's type too), the waveform element but for this
  // one field of its own waveform.
  const_cast<TWaveform&>(Waveform).ActiveParam =
      WaveformCompiler::TrackLeftActive(Waveform, BoundRectifier());
}

std::string TWaveformLink::DownloadProblem() const {
  return WaveformCompiler::DownloadProblem(
      Waveform, BoundRectifier(), Owner() != nullptr ? Owner()->GetVoc() : 0, Options.UseVoc);
}

void TWaveformLink::SetSelected(bool value) {
  TStdLink::SetSelected(value);
  // Deselecting clears the remaining-time label. Selecting leaves it as it is.
  if (!value) {
    RemainsLabel.clear();
    Changed();
  }
}

void TWaveformLink::Recalculate() {
  // An element without a duration keeps its previous Duration, label and charge.
  if (!HasDuration)
    return;
  Duration = Waveform.DurationUs();
  DurationLabel = SharedUtils::DurationToText(Duration);
  Charge = Waveform.CalcCharge(BoundRectifier());
  Changed();
}

bool TWaveformLink::SaveToText(LineWriter& file) const {
  WaveformText::Save(Waveform, file);
  return true;
}

bool TWaveformLink::LoadFromBinary(TBinaryRecordReader&) {
  return true;
}

bool TWaveformLink::LoadTextLine(std::string_view line) {
  // Old point times apply only through an owner. An unowned element reads times as written.
  return WaveformText::LoadLine(Waveform, line, Owner() != nullptr && Owner()->GetOldPointTimes());
}

const TRectifier* TWaveformLink::BoundRectifier() const {
  return Owner() != nullptr ? Owner()->GetRectifier() : nullptr;
}

namespace WFLink {

TStdLink* CreateWaveformLink(ILinkOwner* owner) {
  return new TWaveformLink(owner);
}

void Initialization() {
  SharedUtils::LinkTypeList.Add("Waveform", CreateWaveformLink);
}

}  // namespace WFLink
