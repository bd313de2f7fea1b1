/*
 * Fills the texts of the About box and the splash window from the product name and version, and
 * places the splash window on the screen.
 */
#include "app/small_forms.h"

#include "app/kestrum_form.h"
#include "link/version_numbers.h"

void TAboutBox::FormCreate() {
  Caption = std::string("About ") + ProductName;
  VersionLabel = "Version " + SharedUtils::VersionText();
  ProductLabel = ProductName;
}

void TSplashForm::FormCreate(int screenWidth, int screenHeight) {
  Top = screenHeight / 4;
  // Centred across the screen: a 1920-pixel screen gives (1920 - 337) / 2 = 791.
  Left = (screenWidth - Width) / 2;
  VersionStaticText = "version " + SharedUtils::VersionText();
}
