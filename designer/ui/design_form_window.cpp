/*
 * Builds the designer's Qt window and serves as its view. The constructor makes the menus, a
 * wrapping row of tool panels, the plot and a status line, and each menu action or button calls
 * one handler of form_, the TDesignForm. The form answers by changing form_.Shown and calling
 * StateChanged, after which ShowState writes every field of Shown to its control. The other
 * IDesignFormView methods give the form the modal run, closing, plot repaints, sizes, the cursor
 * position, the clipboard and the focus.
 */
#include "designer/ui/design_form_window.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QStringList>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <tuple>

#include "app/ui/screen_cursors.h"
#include "designer/ui/grid_dialog.h"
#include "designer/ui/qt_plot_canvas.h"
#include "designer/ui/scale_amp_dialog.h"
#include "designer/ui/setup_dialog.h"
#include "designer/ui/vertex_dialog.h"
#include "designer/ui/xy_frame_window.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/qt_text.h"
#include "recipe/waveform_preview.h"

namespace {

// A dialog frame with title, system menu, maximize and close buttons; no minimize hint is given.
constexpr Qt::WindowFlags DesignerFlags = Qt::Dialog | Qt::WindowTitleHint |
                                          Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                                          Qt::WindowCloseButtonHint;

// A panel of the tool bar: its controls side by side.
QWidget* Panel(QWidget* parent, const char* name, QHBoxLayout*& layout) {
  // The new row is handed back through layout so the caller can add the panel's controls, while
  // the panel itself goes into the flow row.
  auto* panel = new QWidget(parent);
  panel->setObjectName(name);
  layout = new QHBoxLayout(panel);
  layout->setContentsMargins(4, 2, 4, 2);
  layout->setSpacing(2);
  return panel;
}

// The object name is what findChild looks a control up by; the hint becomes the tool tip and is
// empty by default.
QToolButton* SpeedButton(QWidget* parent, const char* name, const QString& caption,
                         const QString& hint = QString()) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setText(caption);
  button->setToolTip(hint);
  // With auto-raise off, the button's frame is drawn at all times instead of only while the mouse
  // is over it.
  button->setAutoRaise(false);
  // A narrow window cuts the tool panel off at the right rather than squeezing its captions.
  button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  return button;
}

// The status line with its pieces made unbreakable (their spaces no-break spaces, a word joiner
// after a slash): a line that wraps breaks only between pieces, which it joins with five spaces.
QString UnbrokenPieces(const QString& line) {
  // Example: a line "U 5 V" + five spaces + "I 2 A" splits into two pieces, and the inner spaces
  // of each become U+00A0, so word wrap can break only at the five-space separator.
  const QString separator(5, ' ');
  QStringList pieces = line.split(separator);
  for (QString& piece : pieces)
    piece.replace(' ', QChar(0x00A0)).replace('/', QString("/") + QChar(0x2060));
  return pieces.join(separator);
}

// The U and I buttons: bold, in their track's colour; greyed as any button when disabled.
void TrackColour(QToolButton* button, TCanvasColour colour) {
  QFont font = button->font();
  font.setBold(true);
  button->setFont(font);
  QPalette palette = button->palette();
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
    palette.setColor(group, QPalette::ButtonText, QtPlotCanvas::ToQColor(colour));
  button->setPalette(palette);
}

}  // namespace

// The four sub-dialogs are parented to this window, so Qt deletes them with it; form_ is given
// this window as its view and the dialogs' logic objects, so it relies on all four being made
// first.
DesignFormWindow::DesignFormWindow(QWidget* parent)
    : QDialog(parent, DesignerFlags),
      scaleAmpDialog_(new ScaleAmpDialog(this)),
      vertexDialog_(new VertexDialog(this)),
      setupDialog_(new SetupDialog(this)),
      gridDialog_(new GridDialog(this)),
      form_(*this, {scaleAmpDialog_->Logic(), vertexDialog_->Logic(), setupDialog_->Logic(),
                    gridDialog_->Logic()}) {
  setObjectName("DesignForm");
  setModal(true);
  setMinimumSize(350, 300);
  resize(960, 600);
  auto* layout = new QVBoxLayout(this);
  // Zero margins and spacing let the menu, panels and plot meet edge to edge.
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  // setMenuBar places the bar above all of the layout's widgets, outside its stretch.
  layout->setMenuBar(BuildMenus());
  layout->addWidget(BuildSpeedPanel());
  // The plot fills the room between the two panels.
  frameWindow_ = new XYFrameWindow(form_, this);
  // Stretch 1 gives the plot all the height the two panels do not need.
  layout->addWidget(frameWindow_, 1);
  layout->addWidget(BuildBottomPanel());
  // Called last because ShowState writes to every control built above; the form's first state is
  // on show before the window opens.
  ShowState();
}

DesignFormWindow::~DesignFormWindow() = default;

// Finds a menu action by the object name BuildMenus gave it; null when no action has that name.
QAction* DesignFormWindow::MenuItem(const char* name) const {
  return findChild<QAction*>(name);
}

// Every menu and action is named so that MenuItem can find it; a submenu's entry in its parent
// gets the menu's name plus "Item", e.g. CreateSpecialMenuItem.
QMenuBar* DesignFormWindow::BuildMenus() {
  auto* bar = new QMenuBar(this);
  bar->setObjectName("MainMenu");
  auto item = [](QMenu* menu, const char* name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    return action;
  };
  auto submenu = [](QMenu* menu, const char* name, const QString& caption) {
    QMenu* sub = menu->addMenu(caption);
    sub->setObjectName(name);
    // The entry in the parent menu is an action of its own, so it needs a name apart from the
    // submenu object's.
    sub->menuAction()->setObjectName(QString(name) + "Item");
    return sub;
  };
  auto topMenu = [bar](const char* name, const QString& caption) {
    QMenu* menu = bar->addMenu(caption);
    menu->setObjectName(name);
    return menu;
  };
  auto topItem = [bar](const char* name, const QString& caption) {
    QAction* action = bar->addAction(caption);
    action->setObjectName(name);
    return action;
  };

  QMenu* file = topMenu("FileMenu", tr("&File"));
  QAction* updateChain = item(file, "UpdateChain", tr("&Update Chain"));
  // The window manager may take Alt+F4 for its close request first: the same close either way.
  updateChain->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
  connect(updateChain, &QAction::triggered, this, [this] { form_.UpdateChainClick(); });
  // Binds an action to a parameterless TDesignForm member; the member pointer is captured by
  // value, so each action keeps its own handler.
  auto command = [this](QAction* action, void (TDesignForm::*handler)()) {
    connect(action, &QAction::triggered, this, [this, handler] { (form_.*handler)(); });
  };
  QMenu* special = submenu(file, "CreateSpecialMenu", tr("Create &Special"));
  command(item(special, "CreateSine", tr("&Sine")), &TDesignForm::CreateSineClick);
  command(item(special, "CreateSquare", tr("S&quare")), &TDesignForm::CreateSquareClick);
  command(item(special, "CreateSawtooth", tr("Sa&wtooth")), &TDesignForm::CreateSawtoothClick);
  connect(item(file, "AbandonChanges", tr("&Abandon changes")), &QAction::triggered, this,
          [this] { form_.AbandonChangesClick(); });
  command(item(file, "ClearWaveform", tr("&Clear")), &TDesignForm::ClearWaveformClick);
  // Print exists as a named action but is never shown.
  item(file, "Print", tr("&Print"))->setVisible(false);
  connect(item(file, "CopyToClipboard", tr("Copy to C&lipboard")), &QAction::triggered, this,
          [this] { form_.CopyToClipboardClick(); });
  connect(item(file, "ExitAbandon", tr("E&xit (abandon)")), &QAction::triggered, this,
          [this] { form_.ExitAbandonClick(); });

  // Function sits on the menu bar as a plain action, opening no submenu.
  command(topItem("WaveformFunction", tr("&Function")), &TDesignForm::WaveformFunctionClick);
  QMenu* scale = topMenu("ScaleAmplitudeMenu", tr("&Scale Amplitude"));
  using Handler = void (TDesignForm::*)();
  // Each row pairs an action's object name and caption with the form's handler for that fixed
  // percentage.
  const std::tuple<const char*, const char*, Handler> amplitudes[] = {
      {"Amp10", "10 %", &TDesignForm::Amp10Click},
      {"Amp25", "25 %", &TDesignForm::Amp25Click},
      {"Amp50", "50 %", &TDesignForm::Amp50Click},
      {"Amp75", "75 %", &TDesignForm::Amp75Click},
      {"Amp110", "110 %", &TDesignForm::Amp110Click},
      {"Amp125", "125 %", &TDesignForm::Amp125Click},
      {"Amp150", "150 %", &TDesignForm::Amp150Click},
      {"Amp200", "200 %", &TDesignForm::Amp200Click}};
  for (const auto& [name, caption, handler] : amplitudes)
    command(item(scale, name, caption), handler);
  command(item(scale, "OtherAmplitude", tr("&Other %")), &TDesignForm::OtherAmplitudeClick);
  QMenu* guides = topMenu("GuidesMenu", tr("&Guides"));
  command(item(guides, "VertexEditor", tr("&Vertex Editor")), &TDesignForm::VertexEditorClick);
  command(item(guides, "Grid", tr("&Grid")), &TDesignForm::GridClick);
  command(topItem("Help", tr("&Help")), &TDesignForm::HelpClick);
  // The Debug menu is built but its entry on the bar is hidden, so the menus never offer
  // ShowPoints to the user.
  QMenu* debug = topMenu("DebugMenu", "Debug");
  debug->menuAction()->setVisible(false);
  command(item(debug, "ShowPoints", "ShowPoints"), &TDesignForm::ShowPointsClick);
  return bar;
}

QWidget* DesignFormWindow::BuildSpeedPanel() {
  auto* speedPanel = new QWidget(this);
  speedPanel->setObjectName("SpeedPanel");
  // The panels side by side, on a second row when the window is too narrow for one (a small
  // screen, a large font): a panel is never squeezed below what its captions need.
  auto* row = new FlowLayout(speedPanel, 6);
  row->setContentsMargins(2, 2, 2, 2);
  // Each Panel call points layout at the new panel's row, so a panel's controls must be added
  // before the next Panel call.
  QHBoxLayout* layout = nullptr;

  // Where the mouse is, snapped to the grid.
  QWidget* xyPanel = Panel(speedPanel, "XYPanel", layout);
  xyLabel_ = new QLabel(xyPanel);
  xyLabel_->setObjectName("XYLabel");
  xyLabel_->setToolTip(tr("Actual location"));
  // A starting width; ShowState widens it to fit the text it shows.
  xyLabel_->setMinimumWidth(150);
  layout->addWidget(xyLabel_);
  row->addWidget(xyPanel);

  QWidget* gridPanel = Panel(speedPanel, "GridPanel", layout);
  gridButtons_ = new QButtonGroup(this);
  gridButtons_->setExclusive(true);
  const std::pair<TGridStyle, const char*> grids[] = {{gsSmall, "SmallGridSpeedButton"},
                                                      {gsMedium, "MediumGridSpeedButton"},
                                                      {gsLarge, "LargeGridSpeedButton"}};
  // Indexed by style, so each of the three styles must be a value from 0 to 2 that matches its
  // caption's place here.
  const QString gridCaptions[] = {tr("Small grid"), tr("Medium grid"), tr("Large grid")};
  for (const auto& [style, name] : grids) {
    QToolButton* button = SpeedButton(gridPanel, name, gridCaptions[style]);
    button->setCheckable(true);
    // The style doubles as the button's id: idClicked reports it, and ShowState uses it to find
    // the button to check.
    gridButtons_->addButton(button, style);
    layout->addWidget(button);
  }
  // Only three buttons are in the group, so any id other than small or medium is the large one.
  connect(gridButtons_, &QButtonGroup::idClicked, this, [this](int id) {
    if (id == gsSmall)
      form_.SmallGridSpeedButtonClick();
    else if (id == gsMedium)
      form_.MediumGridSpeedButtonClick();
    else
      form_.LargeGridSpeedButtonClick();
  });
  showGridCheckBox_ = new QCheckBox(tr("Show"), gridPanel);
  showGridCheckBox_->setObjectName("ShowGridCheckBox");
  showGridCheckBox_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  // clicked is emitted only for the user's clicks, not for setChecked, so ShowState's updates
  // never reach the form as a click.
  connect(showGridCheckBox_, &QCheckBox::clicked, this,
          [this](bool checked) { form_.ShowGridCheckBoxClick(checked); });
  layout->addWidget(showGridCheckBox_);
  row->addWidget(gridPanel);

  QWidget* zoomPanel = Panel(speedPanel, "ZoomPanel", layout);
  QToolButton* oneToOne = SpeedButton(zoomPanel, "Zoom1SpeedButton", "1:1", tr("No zoom"));
  connect(oneToOne, &QToolButton::clicked, this, [this] { form_.Zoom1SpeedButtonClick(); });
  layout->addWidget(oneToOne);
  // Starts without a caption; ShowState gives it either the lens icon or the word Zoom.
  zoomButton_ = SpeedButton(zoomPanel, "ZoomSpeedButton", QString(), tr("Zoom"));
  zoomButton_->setCheckable(true);
  connect(zoomButton_, &QToolButton::clicked, this,
          [this](bool down) { form_.ZoomSpeedButtonClick(down); });
  layout->addWidget(zoomButton_);
  // A horizontal up-down: right expands the time axis, left compresses it.
  auto* upDown = new QWidget(zoomPanel);
  upDown->setObjectName("TimeAxisUpDown");
  upDown->setToolTip(tr("Expand/compress X-axis"));
  auto* arrows = new QHBoxLayout(upDown);
  arrows->setContentsMargins(0, 0, 0, 0);
  arrows->setSpacing(0);
  // false first, so the compress arrow sits to the left of the expand arrow.
  for (const bool up : {false, true}) {
    auto* arrow = new QToolButton(upDown);
    arrow->setObjectName(up ? "TimeAxisExpandButton" : "TimeAxisCompressButton");
    arrow->setArrowType(up ? Qt::RightArrow : Qt::LeftArrow);
    arrow->setToolTip(upDown->toolTip());
    // Holding an arrow repeats clicked, and each repeat steps the time axis once more.
    arrow->setAutoRepeat(true);
    connect(arrow, &QToolButton::clicked, this, [this, up] { form_.TimeAxisUpDownChanging(up); });
    arrows->addWidget(arrow);
  }
  layout->addWidget(upDown);
  zoomLabel_ = new QLabel(zoomPanel);
  zoomLabel_->setObjectName("ZoomLabel");
  zoomLabel_->setMinimumWidth(60);
  layout->addWidget(zoomLabel_);
  row->addWidget(zoomPanel);

  QWidget* uiPanel = Panel(speedPanel, "UIPanel", layout);
  voltageButton_ = SpeedButton(uiPanel, "VoltageSpeedButton", "U", tr("Select voltage parameter"));
  currentButton_ = SpeedButton(uiPanel, "CurrentSpeedButton", "I", tr("Select current parameter"));
  TrackColour(voltageButton_, WaveformPreview::VoltageColour);
  TrackColour(currentButton_, WaveformPreview::CurrentColour);
  // A button group is exclusive by default, so checking U unchecks I; the group is parented to
  // this window and is not kept in a member.
  auto* tracks = new QButtonGroup(this);
  for (QToolButton* button : {voltageButton_, currentButton_}) {
    button->setCheckable(true);
    tracks->addButton(button);
    layout->addWidget(button);
  }
  connect(voltageButton_, &QToolButton::clicked, this, [this] { form_.VoltageSpeedButtonClick(); });
  connect(currentButton_, &QToolButton::clicked, this, [this] { form_.CurrentSpeedButtonClick(); });
  row->addWidget(uiPanel);

  // Kept in a member because ShowState shows or hides the whole panel.
  vocPanel_ = Panel(speedPanel, "VocPanel", layout);
  auto* vocLabel = new QLabel("Voc", vocPanel_);
  vocLabel->setObjectName("VocCaption");
  layout->addWidget(vocLabel);
  showVocCheckBox_ = new QCheckBox(tr("Show"), vocPanel_);
  showVocCheckBox_->setObjectName("ShowVocCheckBox");
  showVocCheckBox_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
  showVocCheckBox_->setToolTip(tr("Show Vref open circuit voltage"));
  connect(showVocCheckBox_, &QCheckBox::clicked, this,
          [this](bool checked) { form_.ShowVocCheckBoxClick(checked); });
  layout->addWidget(showVocCheckBox_);
  QToolButton* apply = SpeedButton(vocPanel_, "ApplyVocSpeedButton", tr("Apply"),
                                   tr("Click and hold to preview waveform with Voc added"));
  // pressed and released rather than clicked: the preview with Voc lasts only while the button is
  // held down.
  connect(apply, &QToolButton::pressed, this, [this] { form_.ApplyVocSpeedButtonMouseDown(); });
  connect(apply, &QToolButton::released, this, [this] { form_.ApplyVocSpeedButtonMouseUp(); });
  layout->addWidget(apply);
  row->addWidget(vocPanel_);

  QToolButton* help = SpeedButton(speedPanel, "HelpSpeedButton", tr("Help"));
  connect(help, &QToolButton::clicked, this, [this] { form_.HelpClick(); });
  row->addWidget(help);
  // The Print button is made and hidden at once; no pointer to it is kept.
  SpeedButton(speedPanel, "PrintSpeedButton", tr("Print"))->hide();
  // The designer tools' test handle.
  QToolButton* handle = SpeedButton(speedPanel, "TestHandleButton", "O");
  connect(handle, &QToolButton::clicked, this, [this] { form_.TestHandleClick(); });
  // Hidden like Print; only its click handler leads to the test handle.
  handle->hide();
  return speedPanel;
}

QWidget* DesignFormWindow::BuildBottomPanel() {
  auto* bottom = new QWidget(this);
  bottom->setObjectName("BottomPanel");
  auto* layout = new QHBoxLayout(bottom);
  layout->setContentsMargins(4, 2, 4, 2);
  statusLine_ = new QLabel(bottom);
  statusLine_->setObjectName("StatusLine");
  statusLine_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // A long line goes on below rather than widening the window or being cut; it breaks only
  // between its pieces (see ShowState).
  statusLine_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  statusLine_->setWordWrap(true);
  layout->addWidget(statusLine_, 1);
  // A named label with a minimum width; ShowState does not write to it.
  auto* modifyPanel = new QLabel(bottom);
  modifyPanel->setObjectName("ModifyPanel");
  modifyPanel->setMinimumWidth(60);
  layout->addWidget(modifyPanel);
  return bottom;
}

// Copies every field of form_.Shown to its control; it runs from the constructor and after each
// StateChanged, so it may only touch widgets that already exist.
void DesignFormWindow::ShowState() {
  const TDesignFormShown& shown = form_.Shown;
  setWindowTitle(QtText::ToQString(shown.Caption));
  xyLabel_->setText(QtText::ToQString(shown.XYLabel));
  // The place only grows: the panels do not move to and fro as the mouse moves.
  xyLabel_->setMinimumWidth(std::max(xyLabel_->minimumWidth(), xyLabel_->sizeHint().width()));
  statusLine_->setText(UnbrokenPieces(QtText::ToQString(shown.StatusLine)));
  zoomLabel_->setText(QtText::ToQString(shown.ZoomLabel));
  {
    // The grid group and the two boxes have their signals held while their checks are set, and
    // they are released at the closing brace.
    const QSignalBlocker blockGrid(gridButtons_);
    const QSignalBlocker blockShow(showGridCheckBox_);
    const QSignalBlocker blockVoc(showVocCheckBox_);
    // button() gives null for an id no button has, and then no grid button is checked anew.
    if (QAbstractButton* button = gridButtons_->button(shown.GridButton))
      button->setChecked(true);
    showGridCheckBox_->setChecked(shown.ShowGridChecked);
    showVocCheckBox_->setChecked(shown.ShowVocChecked);
    zoomButton_->setChecked(shown.ZoomDown);
    voltageButton_->setChecked(shown.ParamButton == apVoltage);
    currentButton_->setChecked(shown.ParamButton == apCurrent);
  }
  zoomButton_->setEnabled(shown.ZoomEnabled);
  // The zoom button shows the zoom cursor's lens once the main window has installed it.
  if (zoomButton_->icon().isNull()) {
    // Until a lens pixmap is found the button shows the word Zoom, and the check runs again on
    // each ShowState; once an icon is set it is skipped.
    const QPixmap lens = ScreenCursors::Get(ScreenCursors::crZoom).pixmap();
    zoomButton_->setText(lens.isNull() ? tr("Zoom") : QString());
    if (!lens.isNull())
      zoomButton_->setIcon(QIcon(lens));
  }
  voltageButton_->setEnabled(shown.VoltageEnabled);
  currentButton_->setEnabled(shown.CurrentEnabled);
  vocPanel_->setVisible(shown.VocPanelVisible);
  // The plot takes the zoom cursor only while the zoom button is down.
  frameWindow_->SetZoomCursor(shown.ZoomDown);
  frameWindow_->ShowVertexObject(shown.VertexObject);
}

void DesignFormWindow::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // Only on gaining activation, not on losing it, so the form hears each time the window becomes
  // active.
  if (event->type() == QEvent::ActivationChange && isActiveWindow())
    form_.FormActivate();
}

void DesignFormWindow::closeEvent(QCloseEvent* event) {
  // The form is told before QDialog's own close handling runs.
  form_.FormClose();
  QDialog::closeEvent(event);
}

void DesignFormWindow::keyPressEvent(QKeyEvent* event) {
  // The designer has no Cancel button: Escape closes nothing.
  if (event->key() == Qt::Key_Escape) {
    // Accepting the key keeps it from QDialog, whose Escape handling would reject the dialog.
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

void DesignFormWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // frameWindow_ is made late in the constructor; until then there is no plot font to set.
  if (frameWindow_ == nullptr)
    return;
  // The plot's texts grow with the window.
  QFont font = frameWindow_->font();
  // Example: a width of 960 gives 12-point text; the max keeps widths under 80 from giving size 0.
  font.setPointSize(std::max(1, width() / 80));
  frameWindow_->setFont(font);
}

// --- IDesignFormView

void DesignFormWindow::ShowModal() {
  // Blocks until the dialog closes; the result code is dropped.
  exec();
}

void DesignFormWindow::Close() {
  // close() goes through closeEvent, so FormClose runs here as well.
  close();
}

void DesignFormWindow::StateChanged() {
  ShowState();
}

void DesignFormWindow::RepaintPlot() {
  // The plot is laid out again and then wholly marked for repainting; update only schedules the
  // paint.
  frameWindow_->LayoutPlot();
  frameWindow_->PaintBox()->update();
}

// Right and Bottom lie one past the rectangle, so their differences are the width and height; an
// empty rectangle would give a size of zero or less, so it is skipped.
void DesignFormWindow::InvalidatePlot(const TCanvasRect& rect) {
  if (!rect.Empty())
    frameWindow_->PaintBox()->update(rect.Left, rect.Top, rect.Right - rect.Left,
                                     rect.Bottom - rect.Top);
}

// The scroll box is the whole frame window, while PlotSize is its paint box.
TCanvasSize DesignFormWindow::ScrollBoxSize() const {
  const QSize size = frameWindow_->size();
  return {size.width(), size.height()};
}

TCanvasSize DesignFormWindow::PlotSize() const {
  const QSize size = frameWindow_->PaintBox()->size();
  return {size.width(), size.height()};
}

ScreenPosition DesignFormWindow::CursorPosition() const {
  // Global screen coordinates, not relative to any widget.
  const QPoint pos = QCursor::pos();
  return {pos.x(), pos.y()};
}

void DesignFormWindow::CopyPlotToClipboard() {
  // Whatever VisiblePlot returns replaces the clipboard's contents.
  QGuiApplication::clipboard()->setPixmap(frameWindow_->VisiblePlot());
}

void DesignFormWindow::ClearActiveControl() {
  // Leaves no control with the keyboard focus; nothing happens when none has it.
  if (QWidget* focused = focusWidget())
    focused->clearFocus();
}
