#pragma once

#include <QWidget>

#include "link/ir_comp_form.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;

// The IR-compensation window: a tool window that stays on top without blocking. It holds its
// logic (TIRCompForm), shows its controls and calls its handlers. Created once with the main
// window; main thread only.
class IRCompFormWindow final : public QWidget, private TIRCompForm::IView {
  Q_OBJECT

 public:
  IRCompFormWindow(TNetForm& net, QWidget* parent = nullptr);

  TIRCompForm& Logic() { return logic_; }
  QSlider* IRCompTrackBar() const { return trackBar_; }
  QLabel* IRCompLabel() const { return label_; }
  QCheckBox* IRActivateCheckBox() const { return activate_; }
  QPushButton* PreviewButton() const { return preview_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void ShowNonModal() override;
  void ControlsChanged() override;

  TIRCompForm logic_;
  QSlider* trackBar_;
  QLabel* label_;
  QCheckBox* activate_;
  QPushButton* preview_;
};
