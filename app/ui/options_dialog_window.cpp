/*
 * Builds the settings dialog's pages and acts as the view of its TOptionsDialog logic. Each bound
 * control writes a user change into logic_.EditControls() through a pointer to a TControls member
 * captured when the control is made, sometimes followed by a logic handler. The logic pushes its
 * state back through ShowControls, which sets every bound control from TControls; checkBoxes_ and
 * edits_ record those bindings so it can walk them. Controls with no field, such as the Editor
 * page's boxes, the close limit and the purge box, keep their fixed state. ShowModal refits the
 * tab bar to the screen before running the dialog modally.
 */
#include "app/ui/options_dialog_window.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/ui/help_popups.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/window_placement.h"
#include "recipe/ui/pb_page_control.h"

namespace {

using TControls = TOptionsDialog::TControls;

// A page of the page control, its controls one under the other.
QWidget* AddPage(QTabWidget* pages, const QString& caption, bool enabled = true) {
  auto* page = new QWidget(pages);
  // AddToPage casts the page's layout to this QVBoxLayout, so it works only on pages made here.
  auto* layout = new QVBoxLayout(page);
  layout->setAlignment(Qt::AlignTop);
  const int index = pages->addTab(page, caption);
  pages->setTabEnabled(index, enabled);
  return page;
}

void AddToPage(QWidget* page, QWidget* control) {
  // static_cast relies on the page having the QVBoxLayout AddPage gave it.
  static_cast<QVBoxLayout*>(page->layout())->addWidget(control);
}

void AddToPage(QWidget* page, QLayout* row) {
  static_cast<QVBoxLayout*>(page->layout())->addLayout(row);
}

QLabel* NewLabel(QWidget* parent, const QString& caption, const char* name = nullptr) {
  auto* label = new QLabel(caption, parent);
  if (name != nullptr)
    label->setObjectName(name);
  return label;
}

}  // namespace

OptionsDialogWindow::OptionsDialogWindow(QWidget* parent) : QDialog(parent) {
  setObjectName("OptionsDialog");
  setWindowTitle(tr("Settings..."));
  // The title bar's "?" starts what's-this, which shows each control's help pop-up.
  setWindowFlag(Qt::WindowContextHelpButtonHint, true);

  pageControl_ = new TPBPageControl(this);
  pageControl_->setObjectName("Pages");
  // Every page's tab shows: the dialog is as wide as they need.
  pageControl_->tabBar()->setUsesScrollButtons(false);
  // The style's elide mode is kept so FitTabs can put it back once the tabs fit again.
  tabsElideMode_ = pageControl_->tabBar()->elideMode();
  // Pages are built in tab order.
  BuildEditorPage();
  BuildRectifiersPage();
  BuildTimingPage();
  BuildMiscPage();
  BuildDefaultsPage();
  BuildAlarmsPage();
  BuildVrefPage();
  BuildCommLogPage();
  BuildRemotePanelPage();
  BuildExcelPage();

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* ok = buttons->addButton(tr("Ok"), QDialogButtonBox::AcceptRole);
  ok->setObjectName("OKBtn");
  ok->setDefault(true);
  QPushButton* cancel = buttons->addButton(tr("Cancel"), QDialogButtonBox::RejectRole);
  cancel->setObjectName("CancelBtn");
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pageControl_, 1);
  layout->addWidget(buttons);

  // SetHelpContexts finds controls by object name, so it runs only after every page exists;
  // ShowControls then fills them from the logic's current state before the dialog first shows.
  SetHelpContexts();
  FitTabs();
  pageControl_->setCurrentIndex(0);
  ShowControls(logic_.Controls());
}

QCheckBox* OptionsDialogWindow::AddCheckBox(QWidget* page, const char* name, const QString& caption,
                                            bool TControls::*field,
                                            void (TOptionsDialog::*handler)()) {
  auto* box = new QCheckBox(caption, page);
  box->setObjectName(name);
  AddToPage(page, box);
  checkBoxes_.emplace_back(box, field);
  // clicked is not emitted by setChecked, so ShowControls' updates never come back here; the field
  // is set before the handler runs, so the handler reads the new value.
  connect(box, &QCheckBox::clicked, this, [this, field, handler](bool checked) {
    logic_.EditControls().*field = checked;
    if (handler != nullptr)
      (logic_.*handler)();
  });
  return box;
}

QLineEdit* OptionsDialogWindow::AddEdit(QWidget* page, const char* name,
                                        std::string TControls::*field) {
  auto* edit = new QLineEdit(page);
  edit->setObjectName(name);
  edits_.emplace_back(edit, field);
  // textEdited, unlike textChanged, is not emitted by setText, so only typing reaches the logic.
  connect(edit, &QLineEdit::textEdited, this, [this, field](const QString& text) {
    logic_.EditControls().*field = QtText::FromQString(text);
  });
  return edit;
}

QGroupBox* OptionsDialogWindow::AddRadioGroup(QWidget* parent, const char* name,
                                              const QString& caption, const QStringList& items,
                                              int TControls::*field, QButtonGroup*& buttons) {
  auto* group = new QGroupBox(caption, parent);
  group->setObjectName(name);
  auto* layout = new QVBoxLayout(group);
  // Each button's id is its position in items, and that id is what the field gets; for example,
  // the third link choice sets LinkMethod to 2.
  buttons = new QButtonGroup(group);
  for (int i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(items[i], group);
    buttons->addButton(button, i);
    layout->addWidget(button);
  }
  // idClicked comes only from clicks, not from setChecked in ShowControls.
  connect(buttons, &QButtonGroup::idClicked, this,
          [this, field](int index) { logic_.EditControls().*field = index; });
  return group;
}

void OptionsDialogWindow::BuildEditorPage() {
  // Nothing here is in use: the page and its boxes stay disabled.
  QWidget* page = AddPage(pageControl_, tr("Editor"), false);
  // These boxes are not recorded in checkBoxes_, so ShowControls never sets them.
  for (const auto& [name, caption] :
       {std::pair{"ShowLinkNumbersCheckBox", tr("Show link numbers")},
        std::pair{"ShowDevicesPanelCheckBox", tr("Show devices panel")},
        std::pair{"FrameElemensCheckBox", tr("Frame elements")}}) {
    auto* box = new QCheckBox(caption, page);
    box->setObjectName(name);
    box->setEnabled(false);
    AddToPage(page, box);
  }
}

void OptionsDialogWindow::BuildRectifiersPage() {
  QWidget* page = AddPage(pageControl_, tr("Rectifiers"));
  AddCheckBox(page, "ConnectAtStartupCheckBox", tr("Automatic connect at start up"),
              &TControls::ConnectAtStartup);
  AddCheckBox(page, "ShowMaxRatingCheckBox", tr("Show max voltage && current in objects tree"),
              &TControls::ShowMaxRating);
  // Disabled but still bound, so the box still shows the field's value.
  AddCheckBox(page, "MustDownloadCheckBox", tr("Must re-download experiment after stop"),
              &TControls::MustDownload)
      ->setEnabled(false);
  AddCheckBox(page, "StartPowerUnitCheckBox", tr("Start power unit before run if possible"),
              &TControls::StartPowerUnit);
  AddCheckBox(page, "UseFlashParamsCheckBox", tr("Always use parameters reported by rectifier"),
              &TControls::UseFlashParams);
  useQuickCommands_ = AddCheckBox(page, "UseQuickCommandsCheckBox", tr("Use QuickCommands"),
                                  &TControls::UseQuickCommands);
  AddCheckBox(page, "StoreExpCheckBox", tr("Store experiment file in rectifier when downloading"),
              &TControls::StoreExp)
      ->setEnabled(false);
}

void OptionsDialogWindow::BuildTimingPage() {
  QWidget* page = AddPage(pageControl_, tr("Timing"));
  auto* interval = new QHBoxLayout;
  interval->addWidget(NewLabel(page, tr("Interval between processes:")));
  intervalLabel_ = NewLabel(page, QString(), "IntervalLabel");
  interval->addWidget(intervalLabel_, 1);
  AddToPage(page, interval);

  timerTrackBar_ = new QSlider(Qt::Horizontal, page);
  timerTrackBar_->setObjectName("TimerTrackBar");
  // The range comes from the logic's constants, with a tick every 5 positions.
  timerTrackBar_->setRange(TOptionsDialog::TimerTrackBarMin, TOptionsDialog::TimerTrackBarMax);
  timerTrackBar_->setTickInterval(5);
  timerTrackBar_->setTickPosition(QSlider::TicksBelow);
  connect(timerTrackBar_, &QSlider::valueChanged, this, [this](int position) {
    // valueChanged is also emitted by setValue, so the change ShowControls makes is dropped here;
    // a user's move writes TimerPosition and then runs the logic's TimerTrackBarChange.
    if (showing_)
      return;
    logic_.EditControls().TimerPosition = position;
    logic_.TimerTrackBarChange();
  });
  auto* bar = new QHBoxLayout;
  bar->addWidget(NewLabel(page, tr("Slow")));
  bar->addWidget(timerTrackBar_, 1);
  bar->addWidget(NewLabel(page, tr("Fast")));
  AddToPage(page, bar);

  timeFixedLabel_ = NewLabel(
      page, tr("Timing should be slow during logging to prevent the harddisk from being flooded"),
      "TimeFixedLabel");
  timeFixedLabel_->setWordWrap(true);
  timeFixedLabel_->setStyleSheet("color: red; font-weight: bold;");
  // Hidden until the logic sets TimeFixedLabelVisible.
  timeFixedLabel_->setVisible(false);
  AddToPage(page, timeFixedLabel_);
}

void OptionsDialogWindow::BuildMiscPage() {
  QWidget* page = AddPage(pageControl_, tr("Misc"));
  AddCheckBox(page, "IgnoreBufferCharsCheckBox", tr("Ignore unread input buffer chars"),
              &TControls::IgnoreBufferChars)
      ->setEnabled(false);
}

void OptionsDialogWindow::BuildDefaultsPage() {
  QWidget* page = AddPage(pageControl_, tr("Defaults"));
  auto* grid = new QGridLayout;
  grid->addWidget(NewLabel(page, tr("Default area")), 0, 0);
  // AddEdit does not place the edit, so it goes into a grid cell here.
  grid->addWidget(AddEdit(page, "AreaEdit", &TControls::Area), 0, 1);
  grid->addWidget(NewLabel(page, tr("cm2")), 0, 2);
  grid->addWidget(NewLabel(page, tr("Default creator")), 1, 0);
  grid->addWidget(AddEdit(page, "CreatorEdit", &TControls::Creator), 1, 1);
  AddToPage(page, grid);
}

void OptionsDialogWindow::BuildAlarmsPage() {
  // The whole page is disabled, yet its boxes are still bound and shown; an Ignore click also runs
  // AlarmIgnoreCheckBoxClick.
  QWidget* page = AddPage(pageControl_, tr("Alarms"), false);
  AddCheckBox(page, "AlarmIgnoreCheckBox", tr("Ignore"), &TControls::AlarmIgnore,
              &TOptionsDialog::AlarmIgnoreCheckBoxClick);
  AddCheckBox(page, "AlarmPauseCheckBox", tr("Pause"), &TControls::AlarmPause)->setEnabled(false);
  alarmBeep_ =
      AddCheckBox(page, "AlarmBeepCheckBox", tr("Beep continuously"), &TControls::AlarmBeep);
  AddCheckBox(page, "AlarmShowWarningCheckBox", tr("Show warning"), &TControls::AlarmShowWarning)
      ->setEnabled(false);
  AddCheckBox(page, "AlarmSendEmailCheckBox", tr("Send email"), &TControls::AlarmSendEmail)
      ->setEnabled(false);
  auto* grid = new QGridLayout;
  int row = 0;
  for (const auto& [name, caption, field] :
       {std::tuple{"AlarmServerEdit", tr("Server"), &TControls::AlarmServer},
        std::tuple{"AlarmSenderEdit", tr("Sender"), &TControls::AlarmSender},
        std::tuple{"AlarmRecipientEdit", tr("Recipient"), &TControls::AlarmRecipient},
        std::tuple{"AlarmPasswordEdit", tr("Password"), &TControls::AlarmPassword}}) {
    // Each edit is bound to its field but disabled, one grid row per tuple.
    QLineEdit* edit = AddEdit(page, name, field);
    edit->setEnabled(false);
    grid->addWidget(NewLabel(page, caption), row, 0);
    grid->addWidget(edit, row, 1);
    ++row;
  }
  AddToPage(page, grid);
}

void OptionsDialogWindow::BuildVrefPage() {
  QWidget* page = AddPage(pageControl_, tr("Vref"));
  AddCheckBox(page, "UseVocCheckBox", tr("Use open circuit voltage (Voc)"), &TControls::UseVoc);
}

void OptionsDialogWindow::BuildCommLogPage() {
  QWidget* page = AddPage(pageControl_, tr("Comm log"));
  AddCheckBox(page, "LogAllCheckBox", tr("Log all communication (slow timing recommended)"),
              &TControls::LogAll, &TOptionsDialog::LogAllCheckBoxClick);
  AddToPage(page, NewLabel(page, tr("At least 5MB remaining disk space is required")));
  // Not bound to any field: always checked and disabled.
  auto* purged = new QCheckBox(tr("Files older than 14 days are automatically deleted"), page);
  purged->setChecked(true);
  purged->setEnabled(false);
  AddToPage(page, purged);
  AddToPage(page, NewLabel(page, tr("at every  restart of Kestrum")));
}

void OptionsDialogWindow::BuildRemotePanelPage() {
  QWidget* page = AddPage(pageControl_, tr("Remote Panel"));
  AddToPage(page, NewLabel(page, tr("Recipe directory")));
  auto* directory = new QHBoxLayout;
  recipeDirectory_ = AddEdit(page, "RecipeDirectoryEdit", &TControls::RecipeDirectory);
  // Read-only, so its text changes only through ShowControls, after Browse has let the logic set
  // RecipeDirectory.
  recipeDirectory_->setReadOnly(true);
  directory->addWidget(recipeDirectory_, 1);
  auto* browse = new QPushButton(tr("Browse"), page);
  browse->setObjectName("BrowseButton");
  browse->setAutoDefault(false);
  connect(browse, &QPushButton::clicked, this, [this] { logic_.BrowseClick(); });
  directory->addWidget(browse);
  AddToPage(page, directory);

  auto* limit = new QHBoxLayout;
  limit->addWidget(NewLabel(page, tr("Close stopped recipes if more than")));
  // A fixed, read-only "5" bound to no field.
  auto* closeLimit = new QLineEdit(tr("5"), page);
  closeLimit->setObjectName("CloseLimitEdit");
  closeLimit->setReadOnly(true);
  closeLimit->setMaximumWidth(40);
  limit->addWidget(closeLimit);
  limit->addWidget(NewLabel(page, tr("is open")));
  limit->addStretch(1);
  AddToPage(page, limit);
}

void OptionsDialogWindow::BuildExcelPage() {
  QWidget* page = AddPage(pageControl_, tr("Excel"));
  auto* global = new QGroupBox(tr("Global setting"), page);
  global->setObjectName("GlobalGroupBox");
  auto* globalLayout = new QVBoxLayout(global);
  globalLayout->addWidget(AddRadioGroup(
      global, "XLLinkRadioGroup", tr("Link to Excel"),
      {tr("Never"), tr("Only when Excel is running"), tr("Always (starts Excel if necessary)")},
      &TControls::LinkMethod, linkMethodButtons_));
  AddToPage(page, global);

  auto* selected = new QGroupBox(tr("Selected recipe"), page);
  selected->setObjectName("SelectedGroupBox");
  auto* selectedLayout = new QVBoxLayout(selected);
  // Kept so ShowControls can enable or disable the whole group through SampleIntervalEnabled.
  sampleIntervalGroup_ = AddRadioGroup(
      selected, "XLSampleIntervalGroup", tr("Logging interval"),
      {tr("1 second"), tr("10 seconds"), tr("1 minute"), tr("10 minutes"), tr("1 hour")},
      &TControls::SampleInterval, sampleIntervalButtons_);
  selectedLayout->addWidget(sampleIntervalGroup_);
  AddToPage(page, selected);
}

void OptionsDialogWindow::SetHelpContexts() {
  // Each name must match a setObjectName call made while building the pages.
  for (const auto& [name, context] : {
           std::pair{"IgnoreBufferCharsCheckBox", 43},
           std::pair{"ConnectAtStartupCheckBox", 62},
           std::pair{"ShowMaxRatingCheckBox", 63},
           std::pair{"StartPowerUnitCheckBox", 64},
           std::pair{"UseFlashParamsCheckBox", 65},
           std::pair{"MustDownloadCheckBox", 66},
           std::pair{"UseQuickCommandsCheckBox", 67},
           std::pair{"TimerTrackBar", 71},
           std::pair{"UseVocCheckBox", 72},
           std::pair{"AreaEdit", 73},
           std::pair{"CreatorEdit", 74},
           std::pair{"LogAllCheckBox", 75},
           std::pair{"RecipeDirectoryEdit", 82},
           std::pair{"StoreExpCheckBox", 83},
           std::pair{"CloseLimitEdit", 93},
           std::pair{"GlobalGroupBox", 99},
           std::pair{"SelectedGroupBox", 100},
           std::pair{"XLSampleIntervalGroup", 101},
           std::pair{"XLLinkRadioGroup", 102},
       })
    HelpPopups::SetHelpContext(findChild<QWidget*>(name), static_cast<std::uint32_t>(context));
}

void OptionsDialogWindow::ShowControls(const TControls& controls) {
  // showing_ makes the slider's slot ignore the valueChanged that setValue emits below.
  showing_ = true;
  for (const auto& [box, field] : checkBoxes_)
    box->setChecked(controls.*field);
  for (const auto& [edit, field] : edits_)
    if (edit->text() != QtText::ToQString(controls.*field))
      edit->setText(QtText::ToQString(controls.*field));
  useQuickCommands_->setEnabled(controls.UseQuickCommandsEnabled);
  timerTrackBar_->setValue(controls.TimerPosition);
  timerTrackBar_->setEnabled(controls.TimerTrackBarEnabled);
  intervalLabel_->setText(QtText::ToQString(controls.IntervalLabel));
  timeFixedLabel_->setVisible(controls.TimeFixedLabelVisible);
  alarmBeep_->setEnabled(controls.AlarmBeepEnabled);
  sampleIntervalGroup_->setEnabled(controls.SampleIntervalEnabled);
  for (const auto& [buttons, index] :
       {std::pair{linkMethodButtons_, controls.LinkMethod},
        std::pair{sampleIntervalButtons_, controls.SampleInterval}}) {
    // An index of no button clears the group.
    buttons->setExclusive(false);
    for (QAbstractButton* button : buttons->buttons())
      button->setChecked(buttons->id(button) == index);
    buttons->setExclusive(true);
  }
  showing_ = false;
}

void OptionsDialogWindow::FitTabs() {
  // Every tab in sight, without scroll buttons, the dialog as wide as they need; on a screen too
  // narrow for them the dialog takes the room there is and the tabs' captions are shortened,
  // rather than the dialog running off the screen.
  QTabBar* tabs = pageControl_->tabBar();
  // The tab bar's preferred width plus the left margin counted for both sides plus 8; for example,
  // tabs wanting 600 with a margin of 11 need 630.
  const int needed = tabs->sizeHint().width() + 2 * layout()->contentsMargins().left() + 8;
  const int room = WindowPlacement::RoomOnScreen(*this).width();
  // With 630 needed and 500 of room, captions are shortened on the right and the minimum width is
  // 500; with 700 of room the saved elide mode returns and the minimum is 630.
  tabs->setElideMode(needed > room ? Qt::ElideRight : tabsElideMode_);
  setMinimumWidth(std::min(needed, room));
}

bool OptionsDialogWindow::ShowModal() {
  // The font or the screen may have changed since the dialog last showed.
  FitTabs();
  // Only "Ok" accepts; "Cancel", Esc or the close box give false.
  return exec() == QDialog::Accepted;
}
