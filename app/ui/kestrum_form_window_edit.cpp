// The main window's Edit and Reference menus, Run|Simulate, the edit buttons of the tool bar,
// the simulator's timer and dialog, and the frame calls that enable and caption their items.
#include <QAction>
#include <QMenu>
#include <QTimer>
#include <QToolBar>

#include "app/ui/kestrum_form_window.h"
#include "app/ui/simu_dlg_window.h"
#include "platform/ui/made_when_needed.h"
#include "platform/ui/qt_text.h"

// Fills the Edit menu and files each item it must later reach in editItems_ under its TEditItem
// key. SetEditItemEnabled, SetEditItemCaption and BuildEditButtons look items up there with at(),
// so this must run before any of them.
void KestrumFormWindow::BuildEditMenu(QMenu* edit) {
  connect(edit, &QMenu::aboutToShow, this, [this] { form_.UpdateEditMenu(); });
  addMenu_ = edit->addMenu(tr("&Add"));
  addMenu_->setObjectName("AddMenu");
  editItems_[TEditItem::AddMenu] = addMenu_->menuAction();
  // Types no registry entry carries: hidden and disabled, they would add nothing.
  const struct {
    const char* caption;
    const char* type;
  } hiddenTypes[] = {{"Ouput Controller", "OutputControl"},
                     {"Input Controller", "InputControl"},
                     {"Data Collector", "DataCollector"},
                     {"Message Sender", "MessageSender"},
                     {"PMF Controller", "PMFControl"}};
  for (const auto& hidden : hiddenTypes) {
    QAction* item = addMenu_->addAction(QString::fromLatin1(hidden.caption));
    const std::string type = hidden.type;
    // The type is captured as a std::string copy, so each lambda keeps its own value after the
    // loop ends.
    connect(item, &QAction::triggered, this, [this, type] { form_.AddLinkNamed(type); });
    item->setVisible(false);
    item->setEnabled(false);
  }

  QAction* editItem = AddMenuItem(edit, "EditElement", tr("&Edit"), nullptr);
  editItem->setShortcut(QKeySequence(Qt::Key_PageUp));
  connect(editItem, &QAction::triggered, this, [this] { form_.EditElementClick(); });
  editItems_[TEditItem::EditElement] = editItem;
  editItems_[TEditItem::ElementDescription] = AddMenuItem(
      edit, "ElementDescription", tr("&Description"), &TKestrumForm::ElementDescriptionClick);
  // Bitmap is built and filed like its neighbours but hidden, so ElementBitmap can still be
  // enabled or captioned through editItems_.
  QAction* bitmap =
      AddMenuItem(edit, "ElementBitmap", tr("&Bitmap"), &TKestrumForm::ElementBitmapClick);
  bitmap->setVisible(false);
  editItems_[TEditItem::ElementBitmap] = bitmap;
  // A hidden item's shortcut does not fire; the window carries Bitmap's.
  auto* bitmapKey = new QAction(this);
  bitmapKey->setObjectName("ElementBitmapShortcut");
  // This key action is not filed in editItems_, so disabling ElementBitmap leaves Shift+Ctrl+Alt+B
  // working.
  bitmapKey->setShortcut(QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::ALT | Qt::Key_B));
  connect(bitmapKey, &QAction::triggered, this, [this] { form_.ElementBitmapClick(); });
  addAction(bitmapKey);
  editItems_[TEditItem::Enumerate] =
      AddMenuItem(edit, "Enumerate", tr("E&numerate"), &TKestrumForm::EnumerateClick);
  editItems_[TEditItem::Loop] = AddMenuItem(edit, "Loop", tr("&Loop"), &TKestrumForm::LoopClick);
  edit->addSeparator();

  // Each row gives one command's editItems_ key, object name, caption, shortcut and the form
  // method the item calls.
  const struct {
    TEditItem item;
    const char* name;
    const char* caption;
    QKeySequence key;
    void (TKestrumForm::*command)();
  } actions[] = {
      {TEditItem::DeleteCmd, "DeleteCmd", "&Delete", QKeySequence(Qt::Key_Delete),
       &TKestrumForm::DeleteCmdExecute},
      {TEditItem::CutCmd, "CutCmd", "Cu&t", QKeySequence(Qt::CTRL | Qt::Key_X),
       &TKestrumForm::CutCmdExecute},
      {TEditItem::CopyCmd, "CopyCmd", "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C),
       &TKestrumForm::CopyCmdExecute},
      {TEditItem::PasteCmd, "PasteCmd", "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V),
       &TKestrumForm::PasteCmdExecute},
      {TEditItem::DuplicateCmd, "DuplicateCmd", "D&uplicate", QKeySequence(Qt::CTRL | Qt::Key_D),
       &TKestrumForm::DuplicateCmdExecute},
  };
  for (const auto& action : actions) {
    QAction* item = AddMenuItem(edit, action.name, tr(action.caption), action.command);
    item->setShortcut(action.key);
    // Each command starts disabled; the form turns it on through SetEditItemEnabled, which finds
    // it by the entry filed next.
    item->setEnabled(false);
    editItems_[action.item] = item;
  }
  edit->addSeparator();
  // No editItems_ entry is made for this item, so SetEditItemEnabled cannot reach it.
  AddMenuItem(edit, "CopyToClipboard", tr("Copy to C&lipboard"),
              &TKestrumForm::CopyToClipboardClick)
      ->setEnabled(false);

  // On the tool bar only.
  auto* waveform = new QAction(tr("Waveform"), this);
  waveform->setObjectName("AddWaveformCmd");
  waveform->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
  waveform->setEnabled(false);
  connect(waveform, &QAction::triggered, this, [this] { form_.AddWaveformCmdExecute(); });
  // The action is added to the window itself, so Ctrl+W works though the action sits in no menu;
  // BuildEditButtons puts it first on the tool bar.
  addAction(waveform);
  editItems_[TEditItem::AddWaveformCmd] = waveform;
}

// Each of the three items is filed in editItems_, and unlike the Edit commands they start enabled.
// The form gets the chance to refresh them through UpdateReferenceMenu each time the menu opens.
void KestrumFormWindow::BuildReferenceMenu(QMenu* reference) {
  connect(reference, &QMenu::aboutToShow, this, [this] { form_.UpdateReferenceMenu(); });
  editItems_[TEditItem::ReferenceElectrode] = AddMenuItem(
      reference, "ReferenceElectrode", tr("Electrode"), &TKestrumForm::ReferenceElectrodeClick);
  editItems_[TEditItem::OhmicDropCompensation] =
      AddMenuItem(reference, "OhmicDropCompensation", tr("Ohmic Drop Compensation"),
                  &TKestrumForm::OhmicDropCompensationClick);
  editItems_[TEditItem::ReferenceVoc] =
      AddMenuItem(reference, "ReferenceVoc", tr("Voc"), &TKestrumForm::ReferenceVocClick);
}

// Adds Simulate, on F10, after a separator in the Run menu, and builds the timer whose ticks go to
// SimulatorTimerTimer; nothing here starts the timer.
void KestrumFormWindow::BuildSimulator(QMenu* run) {
  run->addSeparator();
  QAction* simulate = AddMenuItem(run, "Simulate", tr("Si&mulate"), &TKestrumForm::SimulateClick);
  simulate->setShortcut(QKeySequence(Qt::Key_F10));

  // Off until the dialog's Run; its interval is that of the speed the dialog starts with.
  simulatorTimer_ = new QTimer(this);
  simulatorTimer_->setObjectName("SimulatorTimer");
  simulatorTimer_->setInterval(1000);
  connect(simulatorTimer_, &QTimer::timeout, this, [this] { form_.SimulatorTimerTimer(); });
}

// The dialog is parented to this window and wraps the form's own simulator logic, form_.SimuDlg();
// simuDlg_ holds it for later calls.
SimuDlgWindow* KestrumFormWindow::SimuDlg() {
  // Made with the first simulation: its logic starts at the speed it would have started with.
  return &MadeWhenNeeded(simuDlg_, [this] { return new SimuDlgWindow(form_.SimuDlg(), this); });
}

// The buttons are the very QActions of the menu and the window, so one SetEditItemEnabled call
// greys both a menu item and its button.
void KestrumFormWindow::BuildEditButtons() {
  toolBar_->addSeparator();
  for (TEditItem item : {TEditItem::AddWaveformCmd, TEditItem::DeleteCmd, TEditItem::CutCmd,
                         TEditItem::CopyCmd, TEditItem::PasteCmd, TEditItem::DuplicateCmd})
    toolBar_->addAction(editItems_.at(item));
}

// The item is looked up with at(), so it must have been filed by BuildEditMenu or
// BuildReferenceMenu.
bool KestrumFormWindow::EditItemEnabled(TEditItem item) const {
  return editItems_.at(item)->isEnabled();
}

void KestrumFormWindow::SetEditItemEnabled(TEditItem item, bool enabled) {
  editItems_.at(item)->setEnabled(enabled);
}

void KestrumFormWindow::SetEditItemCaption(TEditItem item, const std::string& caption) {
  // setText replaces the whole caption, and an & in it marks the mnemonic as in the built
  // captions; for example "Cu&t" underlines t.
  editItems_.at(item)->setText(QtText::ToQString(caption));
}

bool KestrumFormWindow::SimulatorTimerEnabled() const {
  return simulatorTimer_->isActive();
}

void KestrumFormWindow::SetSimulatorTimerEnabled(bool enabled) {
  // start() on a running timer restarts it, so the next tick comes a full interval after this
  // call.
  if (enabled)
    simulatorTimer_->start();
  else
    simulatorTimer_->stop();
}

int KestrumFormWindow::SimulatorTimerInterval() const {
  return simulatorTimer_->interval();
}

void KestrumFormWindow::SetSimulatorTimerInterval(int ms) {
  simulatorTimer_->setInterval(ms);
}

void KestrumFormWindow::ExecuteSimuDlg() {
  // exec() blocks in its own event loop, which still delivers the simulator timer's ticks while
  // the dialog is open.
  SimuDlg()->exec();
}
