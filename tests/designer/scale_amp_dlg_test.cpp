// The "Scale Amplitude" dialog's logic: which texts OK takes, the "Value error" box that holds
// the dialog, and what a showing hands back.
#include "designer/scale_amp_dlg.h"

#include <gtest/gtest.h>

#include "tests/designer/fake_dialog_views.h"
#include "tests/support/scripted_prompter.h"

// Each text goes through both ParsePercent and FormCloseQuery. A leading space is accepted ("
// 12"), but a trailing one or a unit is not ("12 %"). Values past 65535 are refused, as are
// fractions and negatives.
TEST(ScaleAmpDlg, OkTakesOnlyAWholeNumberFrom0To65535) {
  const std::pair<const char*, std::optional<std::uint16_t>> cases[] = {
      {"0", 0},   {"150", 150}, {"65535", 65535}, {" 12", 12}, {"70000", {}}, {"65536", {}},
      {"-5", {}}, {"12.5", {}}, {"", {}},         {"abc", {}}, {"12 %", {}},  {"99999999999", {}}};
  // A fresh prompter, view and dialog per case keep the box list and the focus count at zero for
  // each text.
  for (const auto& [text, percent] : cases) {
    ScriptedPrompter prompter;
    FakeScaleAmpView view;
    TScaleAmpDlg dialog(view);
    EXPECT_EQ(TScaleAmpDlg::ParsePercent(text), percent) << text;
    EXPECT_EQ(dialog.FormCloseQuery(text), percent.has_value()) << text;
    if (percent) {
      EXPECT_TRUE(prompter.shown.empty()) << text;
      EXPECT_EQ(view.focuses, 0) << text;
      continue;
    }
    // Refused: the box, and the edit takes the focus again.
    ASSERT_EQ(prompter.shown.size(), 1u) << text;
    EXPECT_EQ(prompter.shown[0].caption, "Value error");
    EXPECT_EQ(prompter.shown[0].text, "Valid scale value is an integer in the range 0-65535");
    EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(prompter.shown[0].buttons, mbOk);
    EXPECT_EQ(view.focuses, 1) << text;
  }
}

// With no script the showing returns false, so the text "150" is never taken and percent keeps 7.
TEST(ScaleAmpDlg, ExecuteHandsBackThePercentageOnlyOnOk) {
  ScriptedPrompter prompter;
  FakeScaleAmpView view;
  TScaleAmpDlg dialog(view);
  std::uint16_t percent = 7;
  view.text = "150";
  EXPECT_FALSE(dialog.Execute(percent));
  EXPECT_EQ(percent, 7);
  // The script plays OK: it closes through FormCloseQuery on the view's text, so Execute returns
  // true and writes 150.
  view.script = [&] { return dialog.FormCloseQuery(view.text); };
  EXPECT_TRUE(dialog.Execute(percent));
  EXPECT_EQ(percent, 150);
  EXPECT_TRUE(prompter.shown.empty());
}
