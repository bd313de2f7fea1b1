#pragma once

#include "platform/ui/shown_text.h"
#include "recipe/ui/std_link_form.h"
#include "recipe/wf_link.h"

class QLabel;

// The frame of a waveform element: the preview of its waveform (PaintBox1 in the raised Bevel1,
// with the remaining time, RemainsLabel, over it) above a strip with the designed duration.
class TWaveformLinkForm final : public TStdLinkForm {
  Q_OBJECT

 public:
  TWaveformLinkForm(TWaveformLink& link, QWidget* parent);

  QWidget* PaintBox1() const { return paintBox1_; }
  QFrame* Bevel1() const { return bevel1_; }
  QLabel* RemainsLabel() const { return remainsLabel_; }
  QWidget* Panel2() const { return panel2_; }
  QLabel* DurationLabel() const { return durationLabel_; }

 protected:
  void ShowLink(const TStdLink& link) override;

 private:
  QWidget* paintBox1_;
  QFrame* bevel1_;
  QLabel* remainsLabel_;
  QWidget* panel2_;
  QLabel* durationLabel_;
  ShownText durationText_;
};
