#pragma once

#include "platform/ui/shown_text.h"
#include "recipe/ui/std_link_form.h"
#include "recipe/wf_link.h"

class QLabel;

// The frame of a waveform element: the preview of its waveform in a raised bevel,
// with the remaining time (RemainsLabel) over it, above a strip with the designed duration.
class TWaveformLinkForm final : public TStdLinkForm {
  Q_OBJECT

 public:
  TWaveformLinkForm(TWaveformLink& link, QWidget* parent);

  QWidget* PreviewArea() const { return previewArea_; }
  QFrame* PreviewBevel() const { return previewBevel_; }
  QLabel* RemainsLabel() const { return remainsLabel_; }
  QWidget* DurationStrip() const { return durationStrip_; }
  QLabel* DurationLabel() const { return durationLabel_; }

 protected:
  void ShowLink(const TStdLink& link) override;

 private:
  QWidget* previewArea_;
  QFrame* previewBevel_;
  QLabel* remainsLabel_;
  QWidget* durationStrip_;
  QLabel* durationLabel_;
  ShownText durationText_;
};
