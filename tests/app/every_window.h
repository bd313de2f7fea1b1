#pragma once

#include <QPushButton>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/ui/kestrum_form_window.h"
#include "app/ui/objects_tree_view.h"
#include "designer/ui/design_form_window.h"
#include "link/net_form.h"
#include "link/tree_child.h"
#include "recipe/ui/mdi_child_window.h"
#include "recipe/ui/recipe_dialog_windows.h"
#include "recipe/voc_dlg.h"
#include "tests/app/program_windows.h"

// Every window and dialog of the program opened as a user opens them, for the tests that must
// see each one (their layout, the help they pass). The openings work on the recipe window
// OpenRecipe opens: one element of each type, so each element's editor can be opened. A test
// watches the windows that show (WindowWatch), runs WhileOpen in each before it closes it, so
// the dialogs that open from a dialog show too, and closes them. Main thread only.
class EveryWindow {
 public:
  // One way of opening windows: a name for it, and what the user does.
  struct TOpening {
    std::string name;
    std::function<void()> open;
  };

  EveryWindow(ProgramWindows& program, TNetForm& net, std::filesystem::path folder)
      : program_(program), net_(net), folder_(std::move(folder)) {}

  // A recipe with one element of each type, opened in its window in the folder; the window.
  MDIChildWindow& OpenRecipe() {
    recipe_ = &program_.OpenRecipe(folder_, "Layout.vorn", RecipeText);
    return *recipe_;
  }

  // What the user does in a window before it closes: the designer's tools, the rectifier files
  // of "Rectifier properties".
  void WhileOpen(QWidget& window) {
    if (window.objectName() == "DesignForm") {
      TDesignForm& designer = program_.designer.Window().Form();
      designer.WaveformFunctionClick();
      designer.GridClick();
      designer.OtherAmplitudeClick();
      designer.VertexEditorClick();
    } else if (window.objectName() == "RectifierParamsDlg") {
      if (auto* files = window.findChild<QPushButton*>("FlashDirectoryButton"))
        files->click();
    }
  }

  // The openings: the recipe's own dialogs and element editors (File, Edit and Reference menus),
  // the objects tree's dialogs and the Rectifier menu, then the Options, Window, Help and Debug
  // menus. Call after OpenRecipe.
  std::vector<TOpening> Openings() {
    KestrumFormWindow& main = *program_.main;
    TKestrumForm& form = main.Form();
    const TTreeNode* rectifierNode = TreeChildUnit::FindNode(program_.rectifier);
    return {
        {"designer",
         [&form, this] {
           SelectElements({1});
           form.EditElementClick();
         }},
        {"serial device element",
         [&form, this] {
           SelectElements({2});
           form.EditElementClick();
         }},
        {"immediate output element",
         [&form, this] {
           SelectElements({3});
           form.EditElementClick();
         }},
        {"element description",
         [&form, this] {
           SelectElements({1});
           form.ElementDescriptionClick();
         }},
        {"loop count",
         [&form, this] {
           SelectElements({1, 3});
           form.LoopClick();
         }},
        {"file properties", [&form] { form.FilePropertiesClick(); }},
        {"process parameters", [&form] { form.PMFProcessSetupClick(); }},
        {"reference electrode", [&form] { form.ReferenceElectrodeClick(); }},
        {"ohmic drop", [&form] { form.OhmicDropCompensationClick(); }},
        {"Update Voc", [&main] { main.RecipeDialogs().ShowVocDlg(TVocDlg()); }},
        {"Rectifier action",
         [&main] { main.RecipeDialogs().AskStopRect("Rectifier 1 is running."); }},
        {"Run Simulate", [&form] { form.SimulateClick(); }},
        {"print",
         [this] {
           TPrintChoice choice{10, 5};
           program_.mainDialogs.ExecutePrintDialog(choice, 2);
         }},
        {"a recipe already open",
         [&form, this] { form.OpenDocument((folder_ / "Layout.vorn").string()); }},
        {"rectifier properties",
         [&form, rectifierNode, this] {
           SelectNode(rectifierNode);
           form.PopUpPropertiesClick();
         }},
        {"rectifier properties and settings in the service view",
         [&form, rectifierNode, this] {
           program_.mainDialogs.SetRectifierParamsServiceView(true);
           program_.mainDialogs.SetOptionsServiceView(true);
           SelectNode(rectifierNode);
           form.PopUpPropertiesClick();
           form.SettingsClick();
           program_.mainDialogs.SetRectifierParamsServiceView(false);
           program_.mainDialogs.SetOptionsServiceView(false);
         }},
        {"rectifier number",
         [&form, rectifierNode, this] {
           SelectNode(rectifierNode);
           form.PopUpRenumberClick();
         }},
        {"new device",
         [&form, this] {
           SelectNode(form.DevicesNode);
           form.NewObjectClick();
         }},
        {"new electrolyte",
         [&form, this] {
           SelectNode(form.ElectrolytesNode);
           form.NewObjectClick();
         }},
        {"rectifier files", [&form] { form.PopUpFilesClick(); }},
        {"flash data", [&main, this] { main.Dialogs().FlashDataDialog(*program_.rectifier); }},
        {"IR compensation",
         [&form, rectifierNode, this] {
           SelectNode(rectifierNode);
           form.IRCompActionExecute();
         }},
        {"dual anode", [this] { program_.mainDialogs.ExecuteDualAnodeDialog(); }},
        {"firmware flash", [this] { program_.mainDialogs.Flash()->exec(); }},
        {"settings", [&form] { form.SettingsClick(); }},
        {"communication setup", [&form] { form.CommunicationClick(); }},
        {"information", [&form] { form.InformationWindowClick(); }},
        {"about", [&form] { form.AboutClick(); }},
        {"service password", [&form] { form.ShowDebugClick(); }},
        {"ComDDE and its port setup",
         [&form, this] {
           form.ShowNetFormClick();
           net_.SettingsButtonClick();
         }},
        {"wizard", [&form] { form.WizardClick(); }},
        {"RS485 line test", [&form] { form.RS485FoxClick(); }},
    };
  }

 private:
  // One element of each type, so the recipe window shows each element's frame.
  static constexpr const char* RecipeText =
      "[Header]\r\nApplication=Kestrum\r\nVersion=3.1.1.0\r\n\r\n"
      "[Link]\r\nArt=Waveform\r\nXUnit=ms\r\nFuncType=Current\r\nYScale=Full\r\nCycles=100\r\n"
      "Precision=Pulse\r\nActiveParam=Current\r\nVertex=0,500\r\nVertex=10,500\r\n"
      "Vertex=10,-500\r\nVertex=20,-500\r\n\r\n"
      "[Link]\r\nArt=Serial device\r\nDescription=Pump on\r\nDeviceNumber=1\r\n"
      "CommandLine=Start\r\n\r\n"
      "[Link]\r\nArt=Immediate output\r\nOutBit0=TRUE\r\nOutBit7=TRUE\r\n\r\n";

  void SelectElements(std::initializer_list<int> positions) {
    TRecipe& chain = recipe_->Child().Recipe();
    chain.DeselectAll();
    for (const int position : positions)
      chain.LinkAt(static_cast<std::uint16_t>(position))->SetSelected(true);
  }
  void SelectNode(const TTreeNode* node) {
    program_.main->TreeView()->setCurrentItem(program_.main->TreeView()->ItemOf(node));
  }

  ProgramWindows& program_;
  TNetForm& net_;
  std::filesystem::path folder_;
  MDIChildWindow* recipe_ = nullptr;
};
