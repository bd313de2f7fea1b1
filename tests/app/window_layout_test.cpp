// Every window and dialog of the program opened offscreen with the default font: no two visible
// controls side by side overlap, and no control is cut by the one that holds it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBar>
#include <fstream>
#include <functional>
#include <memory>

#include "app/ui/kestrum_form_window.h"
#include "app/ui/options_dialog_window.h"
#include "app/ui/pages_dialog.h"
#include "app/ui/simu_dlg_window.h"
#include "designer/ui/design_form_window.h"
#include "designer/ui/grid_dialog.h"
#include "designer/ui/scale_amp_dialog.h"
#include "designer/ui/setup_dialog.h"
#include "designer/ui/vertex_dialog.h"
#include "flash/ui/flash_form_window.h"
#include "link/com_setup.h"
#include "link/net_form.h"
#include "link/options.h"
#include "link/shared_utils.h"
#include "link/ui/com_setup_form_window.h"
#include "link/ui/flash_data_dialog_window.h"
#include "link/ui/ir_comp_form_window.h"
#include "link/ui/net_form_window.h"
#include "link/ui/rect_files_dlg_window.h"
#include "link/ui/rectifier_params_dlg_window.h"
#include "link/ui/stop_rect_dialog_window.h"
#include "link/ui/term_resist_dlg_window.h"
#include "recipe/device_links.h"
#include "recipe/link_types.h"
#include "recipe/out_link.h"
#include "recipe/ui/device_dlg.h"
#include "recipe/ui/device_params_dlg_window.h"
#include "recipe/ui/electrolyte_params_dlg_window.h"
#include "recipe/ui/link_forms.h"
#include "recipe/ui/new_device_dialog_window.h"
#include "recipe/ui/out_dialog.h"
#include "recipe/ui/voc_dlg_window.h"
#include "recipe/wf_link.h"
#include "serial/ui/com_setup_frm_window.h"
#include "tests/app/window_program.h"
#include "tests/support/event_loop.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_program_folder.h"

namespace {

// A recipe with one element of each type, so the recipe window shows each element's frame.
const char* const Recipe =
    "[Header]\r\nApplication=Kestrum\r\nVersion=3.1.1.0\r\n\r\n"
    "[Link]\r\nArt=Waveform\r\nXUnit=ms\r\nFuncType=Current\r\nYScale=Full\r\nCycles=100\r\n"
    "Precision=Pulse\r\nActiveParam=Current\r\nVertex=0,500\r\nVertex=10,500\r\n"
    "Vertex=10,-500\r\nVertex=20,-500\r\n\r\n"
    "[Link]\r\nArt=Serial device\r\nDescription=Pump on\r\nDeviceNumber=1\r\n"
    "CommandLine=Start\r\n\r\n"
    "[Link]\r\nArt=Immediate output\r\nOutBit0=TRUE\r\nOutBit7=TRUE\r\n\r\n";

// The rectifier dialog's buttons that start exchanges: none is pressed here.
class NoActions final : public TRectifierParamsDlg::IActions {
 public:
  void ConnectCmd() override {}
  void UploadFlashData() override {}
  void DownloadFlashData() override {}
};

QString Name(const QWidget* widget) {
  QString name = widget->metaObject()->className();
  if (!widget->objectName().isEmpty())
    name += " '" + widget->objectName() + "'";
  if (const QWidget* parent = widget->parentWidget())
    name += " in " + QString(parent->metaObject()->className()) + " '" + parent->objectName() + "'";
  return name;
}

// Children whose place Qt or the user decides, where overlapping or running past the edge is
// how they work: Qt's own parts (named "qt_..."), what a scroll area or a recipe area scrolls,
// the recipe windows in their area, a tool bar's overflow.
bool LaidOutByQt(const QWidget* child) {
  const QWidget* parent = child->parentWidget();
  return child->objectName().startsWith("qt_") || qobject_cast<const QMdiSubWindow*>(child) ||
         (parent && parent->objectName() == "qt_scrollarea_viewport") ||
         (parent && qobject_cast<const QToolBar*>(parent));
}

// Siblings that a grid puts in one cell are stacked on purpose (a label over a picture).
bool StackedInOneCell(const QWidget* parent, const QWidget* a, const QWidget* b) {
  const auto* grid = qobject_cast<const QGridLayout*>(parent->layout());
  if (!grid)
    return false;
  const int ia = grid->indexOf(a), ib = grid->indexOf(b);
  if (ia < 0 || ib < 0)
    return false;
  int ra, ca, rsa, csa, rb, cb, rsb, csb;
  grid->getItemPosition(ia, &ra, &ca, &rsa, &csa);
  grid->getItemPosition(ib, &rb, &cb, &rsb, &csb);
  return ra == rb && ca == cb;
}

// A control with a text (a label, a box, a button) smaller than its text needs: the text is cut.
bool TooSmallForItsText(const QWidget* child) {
  if (!qobject_cast<const QAbstractButton*>(child) && !qobject_cast<const QLabel*>(child))
    return false;
  if (const auto* label = qobject_cast<const QLabel*>(child);
      label && (label->wordWrap() || label->text().isEmpty()))
    return false;
  if (const auto* button = qobject_cast<const QAbstractButton*>(child);
      button && button->text().isEmpty())
    return false;
  const QSize needs = child->minimumSizeHint();
  return child->height() < needs.height();
}

// What is wrong with the visible controls under `widget`, one line each.
void Check(const QWidget* widget, QStringList& faults) {
  std::vector<const QWidget*> shown;
  for (const QObject* object : widget->children()) {
    const auto* child = qobject_cast<const QWidget*>(object);
    if (!child || child->isWindow() || !child->isVisible())
      continue;
    Check(child, faults);
    if (LaidOutByQt(child))
      continue;
    const QRect inside = widget->rect();
    if (!inside.contains(child->geometry()))
      faults << Name(child) + " is cut by its parent";
    if (TooSmallForItsText(child))
      faults << Name(child) + QString(" is %1 high, its text needs %2")
                                  .arg(child->height())
                                  .arg(child->minimumSizeHint().height());
    shown.push_back(child);
  }
  for (std::size_t i = 0; i < shown.size(); ++i)
    for (std::size_t j = i + 1; j < shown.size(); ++j)
      if (shown[i]->geometry().intersects(shown[j]->geometry()) &&
          !StackedInOneCell(widget, shown[i], shown[j]))
        faults << Name(shown[i]) + " overlaps " + Name(shown[j]);
}

// Shows the window at the size it opens with, lets it lay itself out, and checks it. A picture
// of it goes to the folder KESTRUM_SNAPSHOTS names, when it names one, for a person to look at.
QStringList Faults(QWidget& window, const QString& name) {
  window.show();
  for (int i = 0; i < 5; ++i)
    LetEventsRun();
  if (const QString folder = qEnvironmentVariable("KESTRUM_SNAPSHOTS"); !folder.isEmpty())
    window.grab().save(folder + "/" + QString(name).replace(' ', '_') + ".png");
  QStringList faults;
  Check(&window, faults);
  window.hide();
  return faults;
}

class WindowLayout : public testing::Test {
 public:
  WindowLayout() { QApplication::setFont(QFont()); }

  TempProgramFolder home;
  ScriptedPrompter prompter;
  TNetForm net;
  // Last: it starts in the program folder above and ends before it.
  WindowProgram program;
};

TEST_F(WindowLayout, NoControlOverlapsAnotherOrIsCutInAnyWindowOrDialog) {
  const std::string file = (home / "Layout.vorn").string();
  std::ofstream(file, std::ios::binary) << Recipe;
  NoActions actions;
  RectFilesDlgWindow rectFiles;
  std::vector<std::pair<const char*, std::function<std::unique_ptr<QWidget>()>>> windows = {
      {"main window and a recipe window",
       [&]() -> std::unique_ptr<QWidget> {
         auto main = std::make_unique<KestrumFormWindow>(net);
         main->resize(1000, 700);
         main->OpenRecipeFile(file);
         return main;
       }},
      {"ComDDE", [&] { return std::make_unique<NetFormWindow>(net); }},
      {"Communication setup", [] { return std::make_unique<ComSetupFormWindow>(); }},
      {"port Setup", [] { return std::make_unique<ComSetupFrmWindow>(); }},
      {"serial device element", [] { return std::make_unique<TDeviceDlg>(); }},
      {"device properties", [] { return std::make_unique<DeviceParamsDlgWindow>(); }},
      {"electrolyte properties", [] { return std::make_unique<ElectrolyteParamsDlgWindow>(); }},
      {"new device", [] { return std::make_unique<NewDeviceDialogWindow>(); }},
      {"Set immediate output", [] { return std::make_unique<TOutDialog>(); }},
      {"open-circuit voltage", [] { return std::make_unique<VocDlgWindow>(); }},
      {"waveform designer", [] { return std::make_unique<DesignFormWindow>(); }},
      {"designer point list", [] { return std::make_unique<VertexDialog>(); }},
      {"designer amplitude scaling", [] { return std::make_unique<ScaleAmpDialog>(); }},
      {"designer grid", [] { return std::make_unique<GridDialog>(); }},
      {"designer function", [] { return std::make_unique<SetupDialog>(); }},
      {"Options", [] { return std::make_unique<OptionsDialogWindow>(); }},
      {"pages", [] { return std::make_unique<PagesDialog>(); }},
      {"firmware flash", [&] { return std::make_unique<FlashFormWindow>(net); }},
      {"Rectifier properties",
       [&] { return std::make_unique<RectifierParamsDlgWindow>(net, actions, rectFiles); }},
      {"rectifier files", [] { return std::make_unique<RectFilesDlgWindow>(); }},
      {"Flash Data Dialog", [&] { return std::make_unique<FlashDataDialogWindow>(net); }},
      {"stop rectifier", [] { return std::make_unique<StopRectDialogWindow>(); }},
      {"termination resistor", [&] { return std::make_unique<TermResistDlgWindow>(net); }},
      {"IR compensation", [&] { return std::make_unique<IRCompFormWindow>(net); }},
  };
  for (auto& [name, make] : windows) {
    std::unique_ptr<QWidget> window = make();
    const QStringList faults = Faults(*window, name);
    EXPECT_TRUE(faults.isEmpty()) << name << ":\n" << faults.join("\n").toStdString();
  }

  // The simulator's dialog (Run|Simulate) belongs to the main window.
  KestrumFormWindow main(net);
  ASSERT_NE(main.SimuDlg(), nullptr);
  const QStringList faults = Faults(*main.SimuDlg(), "Run Simulate");
  EXPECT_TRUE(faults.isEmpty()) << "Run|Simulate:\n" << faults.join("\n").toStdString();
}

}  // namespace
