#pragma once

#include <QPointer>

#include "recipe/recipe_dialogs.h"

class DescriptionDlgWindow;
class DualAnodeDialog;
class FilePropDlgWindow;
class LoopDlgWindow;
class OhmicDropDlgWindow;
class PParamsDlgWindow;
class QWidget;
class RefElectrodeDlgWindow;
class TDeviceDlg;
class TOutDialog;
class TStopRectDialog;
class VocDlgWindow;

// The program's recipe dialogs: the serial-device dialog, the immediate-output dialog, "Update
// Voc" and the recipe property dialogs as windows, the "Rectifier action" box it is handed (none:
// the prompter asks the stop question) and the waveform designer it is handed (none: a waveform
// element's Edit opens nothing). Each window is made the first time it is needed, as a child of
// the main window; the output dialog then names the outputs as the settings named them at
// start-up (SettingsLoaded), whatever the settings say by then. Made with the main window, which
// hands it to its recipe windows; it frees the windows it made when it goes. The designer must
// outlive it. Main thread only.
class RecipeDialogWindows final : public IRecipeDialogs {
 public:
  explicit RecipeDialogWindows(QWidget* mainWindow, IWaveformDesigner* designer = nullptr,
                               TStopRectDialog* stopRect = nullptr);
  ~RecipeDialogWindows() override;
  RecipeDialogWindows(const RecipeDialogWindows&) = delete;
  RecipeDialogWindows& operator=(const RecipeDialogWindows&) = delete;

  // The settings have been loaded at start-up: the output dialog names its boxes as they name the
  // outputs now. Until then it takes the names the settings held when this was made.
  void SettingsLoaded();

  bool ExecuteOutDialog(TOutStates& states) override;
  bool ExecuteDeviceDlg(std::vector<std::string>& commandLines,
                        const std::vector<std::string>& replyLines) override;
  TVocChoice ShowVocDlg(const TVocDlg& dialog) override;
  int AskStopRect(const std::string& text) override;
  void EditWaveform(ILinkOwner& window, TWaveformLink& element) override;
  bool ExecuteFilePropDlg(TMDIChild& window) override;
  bool EditProcessParams(TProcessParams& params, const std::string& fileName) override;
  bool EditDescription(std::string& description, std::string& creator) override;
  bool EditOhmicDrop(TMDIChild& window) override;
  bool EditLoopCycles(std::int32_t& count) override;
  bool EditReferenceElectrode(TMDIChild& window) override;

  // The windows, made now when they were not yet.
  TDeviceDlg& DeviceDlg();
  TOutDialog& OutDialog();
  VocDlgWindow& VocDialog();
  DescriptionDlgWindow& DescriptionDlg();
  OhmicDropDlgWindow& OhmicDropDlg();
  PParamsDlgWindow& PParamsDlg();
  FilePropDlgWindow& FilePropDlg();
  LoopDlgWindow& LoopDlg();
  DualAnodeDialog& DualAnode();
  RefElectrodeDlgWindow& RefElectrodeDlg();

 private:
  QWidget* mainWindow_;
  IWaveformDesigner* designer_;
  TStopRectDialog* stopRect_;
  TOutNames outNames_;  // the output dialog's, taken at start-up
  // The main window may have freed them first.
  QPointer<TDeviceDlg> deviceDlg_;
  QPointer<TOutDialog> outDialog_;
  QPointer<VocDlgWindow> vocDialog_;
  QPointer<DescriptionDlgWindow> descriptionDlg_;
  QPointer<OhmicDropDlgWindow> ohmicDropDlg_;
  QPointer<PParamsDlgWindow> pparamsDlg_;
  QPointer<FilePropDlgWindow> filePropDlg_;
  QPointer<LoopDlgWindow> loopDlg_;
  QPointer<DualAnodeDialog> dualAnode_;
  QPointer<RefElectrodeDlgWindow> refElectrodeDlg_;
};
