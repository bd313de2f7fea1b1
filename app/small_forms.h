#pragma once

#include <string>

// The About box (TAboutBox): its texts. Its window (AboutBoxWindow) shows them with the
// project's picture, with a dialog border, centred on the screen, OK active. Made the
// first time it shows. Main thread only.
struct TAboutBox {
  std::string Caption;
  std::string VersionLabel;
  std::string ProductLabel;
  std::string ModifiedNoteLabel = "-modified for Windows 10";
  std::string ImageHint = "Laser doppler measuring ultrasonic streaming flow";
  void FormCreate();
};

// The splash window (TSplashForm): never made by the program (it was never shown); no border,
// stays on top, a sky-blue panel with "Kestrum", "Loading......" and the version. Main thread
// only.
struct TSplashForm {
  int Left = 0;
  int Top = 0;
  int Width = 337;
  std::string VersionStaticText;
  // Places the window on a screen of that size.
  void FormCreate(int screenWidth, int screenHeight);
};
