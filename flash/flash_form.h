#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "flash/flash_main.h"

class TNetForm;
class TRectifier;

// One value of the "New firmware to be installed" group with its caption, enabled together.
struct TFlashLabel {
  std::string Caption;
  bool Enabled = false;
  bool operator==(const TFlashLabel&) const = default;
};

// What the flash window shows, as its logic sets it.
struct TFlashShown {
  // "Currently installed firmware", from the rectifier's last handshake.
  std::string FirmwareNameLabel;
  std::string FirmwareTypeLabel;
  std::string FirmwareVersionLabel;
  std::string FirmwareDateLabel;
  // "Flash system": the loader.
  std::string OnChipNameLabel;
  std::string OnChipVersionLabel;
  std::string OnChipDateLabel;
  std::string FlashCycleLabel;
  // "New firmware to be installed": product, version and date.
  TFlashLabel NewProductLabel{"Not loaded", false};
  TFlashLabel NewVersionLabel{"Unknown", false};
  TFlashLabel NewDateLabel{"Unknown", false};
  bool UpdateButtonEnabled = false;
  bool ExitButtonEnabled = true;
  bool FileMenuEnabled = true;
  bool HelpMenuEnabled = true;
  std::string StatusLabel;
  bool ProgressGaugeVisible = false;
  int ProgressGaugePosition = 0;
  bool FinishedLabelVisible = false;
  std::string FinishedLabelCaption = "Finished";
};

// What the flash procedure asks of its window.
class IFlashFormView {
 public:
  virtual ~IFlashFormView() = default;
  // Shows the window modally until it closes; it activates (FormActivate) as it shows.
  virtual void ShowModal() = 0;
  // Closes the window.
  virtual void CloseWindow() = 0;
  // Shows the form's fields and paints them at once: the transfer lets no events through.
  virtual void Repaint() = 0;
};

// The firmware update of one rectifier ("Flash Programmer"): it restarts the rectifier into its
// on-chip flash loader, asks the loader who it is and whether it can be served, shows the window
// in which the user loads an Intel HEX image and transfers it block by block in the form the
// loader's version takes, and restarts the firmware. Every exchange goes through the engine; the
// port is given back and quick commands are restored on every path. The loader's fields and the
// image live as long as the form. Its window (FlashFormWindow) owns it and forwards the window's
// events; created once at start-up. Main thread only.
class TFlashForm {
 public:
  // The engine and the view must outlive the form.
  TFlashForm(TNetForm& net, IFlashFormView& view);
  TFlashForm(const TFlashForm&) = delete;
  TFlashForm& operator=(const TFlashForm&) = delete;

  // The whole procedure for one rectifier: "RunOnChip", the loader's checks, the window when the
  // loader can be served, and "RunFlash" in every case. Quick commands are off meanwhile.
  void Flash(TRectifier& rectifier);
  // The three exchanges around the window.
  void RunOnChip();
  bool EvalFlashability();
  void RunFlash();
  // The block transfer of the loaded image; true when it reached its end and every block that
  // the loader answers was answered "Ok".
  bool Transfer();
  bool SectorHasData(int block) const;

  // Reads an Intel HEX file into the image and sets the code area and labels. The result tells
  // whether it was read, and why not: the "File error" box's text.
  struct THexLoad {
    bool Loaded = false;
    std::string Error;
  };
  THexLoad LoadHexFile(const std::filesystem::path& fileName);

  // --- The window's events.
  void FormCreate();
  void FormActivate();
  // File|Open: asks for a HEX file and loads it; a file that cannot be read shows "File error".
  void OpenFirmwareClick();
  void UpdateButtonClick();
  void ExitButtonClick();
  void ExitClick();
  // The window may close (Escape, the window manager): not while a transfer runs.
  bool CanClose() const { return !Transferring; }

  TFlashShown Shown;

  TRectifier* Rectifier = nullptr;
  std::string FlashCount;  // the loader's answer to "GetFlashCount"
  std::string LoaderName;
  std::string LoaderDate;
  double LoaderVersion = 0;
  std::string LoaderVersionText;

  FlashMain::TFlashImage FlashImage;
  std::uint16_t CodeAreaStart = 0;
  std::uint16_t CodeAreaEnd = 0;
  bool Transferring = false;

 private:
  // The loader is not one, or cannot be served: its box, owned by the window.
  static void Refuse(const std::string& text);
  // The rectifier's line is gone: told once; false, the transfer's or the check's result.
  bool LineGone();

  TNetForm& net_;
  IFlashFormView& view_;
};
