#pragma once

#include <QDialog>

#include "flash/flash_form.h"

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class TNetForm;

// "Flash Programmer": the installed firmware, the flash loader and the new firmware in three
// groups, Update and Exit, the status line with the transfer's gauge, "Finished" once a transfer
// is over, and the menus File (Open, Exit) and Help. It owns the flash procedure's logic
// (TFlashForm), forwards its events to it and shows what the logic sets; the procedure shows it
// modally. It has no title-bar buttons, and while a transfer runs neither Escape nor the window
// manager closes it. Created once by the main block, after the main window; main thread only.
class FlashFormWindow final : public QDialog, private IFlashFormView {
  Q_OBJECT

 public:
  // The engine must outlive the window.
  explicit FlashFormWindow(TNetForm& net, QWidget* parent = nullptr);
  ~FlashFormWindow() override;

  TFlashForm& Form() { return form_; }

  // Controls by their names, for tests.
  QPushButton* UpdateButton() const { return updateButton_; }
  QPushButton* ExitButton() const { return exitButton_; }
  QAction* OpenItem() const { return openItem_; }
  QAction* ExitItem() const { return exitItem_; }
  QMenu* FileMenu() const { return fileMenu_; }
  QMenu* HelpMenu() const { return helpMenu_; }
  QProgressBar* ProgressGauge() const { return progressGauge_; }
  QLabel* Label(const char* name) const;
  // How often the window painted its fields at once (once per block during a transfer).
  int Repaints() const { return repaints_; }

 public slots:
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // IFlashFormView
  void ShowModal() override;
  void CloseWindow() override;
  void Repaint() override;

  void BuildMenus();
  void BuildGroups();
  // Shows the logic's fields.
  void ShowFields();

  TFlashForm form_;
  QMenu* fileMenu_ = nullptr;
  QMenu* helpMenu_ = nullptr;
  QAction* openItem_ = nullptr;
  QAction* exitItem_ = nullptr;
  QPushButton* updateButton_ = nullptr;
  QPushButton* exitButton_ = nullptr;
  QLabel* statusLabel_ = nullptr;
  QProgressBar* progressGauge_ = nullptr;
  QLabel* finishedLabel_ = nullptr;
  int repaints_ = 0;
};
