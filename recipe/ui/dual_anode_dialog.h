#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QSlider;

// "Dual anode settings": the share of the second anode in percent, 0 to 50, on a track bar with
// a tick every 10 and its value beside it. The objects tree's dual-anode command fills it and
// reads it after OK. Made once by the recipe dialogs' windows; main thread only.
class DualAnodeDialog final : public QDialog {
  Q_OBJECT

 public:
  explicit DualAnodeDialog(QWidget* parent = nullptr);

  QSlider* PercentageSlider() const { return trackBar_; }
  QLabel* PercentageLabel() const { return percentage_; }
  QPushButton* OKBtn() const { return ok_; }
  QPushButton* CancelBtn() const { return cancel_; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QSlider* trackBar_;
  QLabel* percentage_;
  QPushButton* ok_;
  QPushButton* cancel_;
};
