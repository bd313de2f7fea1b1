#pragma once

#include <QDialog>

#include "link/stop_rect_dialog.h"

class QPlainTextEdit;
class QPushButton;

// The "Rectifier action" box as a window: the question in a read-only memo and the buttons
// "Stop" (default), "Keep active", "Cancel" and "&Help", each with its hint and help pop-up. It
// holds a logic of its own (TStopRectDialog) or serves as the view of one held elsewhere (the
// program's, in StopRectBoxWhenNeeded). Main thread only.
class StopRectDialogWindow final : public QDialog, private TStopRectDialog::IView {
  Q_OBJECT

 public:
  explicit StopRectDialogWindow(QWidget* parent = nullptr);

  TStopRectDialog& Logic() { return logic_; }
  // The window as the box's view, for a box whose logic is held elsewhere.
  TStopRectDialog::IView& View() { return *this; }
  QPlainTextEdit* Memo() const { return memo_; }
  QPushButton* StopButton() const { return stop_; }
  QPushButton* KeepActiveButton() const { return keepActive_; }
  QPushButton* CancelButton() const { return cancel_; }

 private:
  TStopRectDialog::TButton ShowModal(const std::string& text) override;

  TStopRectDialog logic_;
  QPlainTextEdit* memo_;
  QPushButton *stop_, *keepActive_, *cancel_;
  TStopRectDialog::TButton pressed_ = TStopRectDialog::TButton::Cancel;
};
