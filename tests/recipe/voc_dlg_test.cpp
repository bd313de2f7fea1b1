// "Update Voc": its logic against a scripted rectifier line, and its window offscreen.
#include "recipe/voc_dlg.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "link/com_setup.h"
#include "link/net_form.h"
#include "link/rectifier.h"
#include "recipe/ui/recipe_dialog_windows.h"
#include "recipe/ui/voc_dlg_window.h"
#include "tests/link/net_test_support.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/scripted_recipe_dialogs.h"
#include "tests/support/temp_program_folder.h"

namespace {

// Starts with a connected, stopped rectifier whose scripted line answers GetVref with 512.4, so
// the measured Voc is 512.4 unless a test changes the reply.
class VocDlgTest : public ScriptedRectifierTest {
 protected:
  VocDlgTest() : ScriptedRectifierTest(false) {
    rectifier.SetConnected(true);
    rectifier.SetRunState(Stopped);
    line.Answer("GetVref", "512.4\r");
  }

  ScriptedRecipeDialogs dialogs;
  TVocDlg dialog;
};

TEST_F(VocDlgTest, EachButtonSetsItsVocAndOnlyCancelStopsTheDownload) {
  std::vector<std::string> captions;
  TVocChoice answer = TVocChoice::Cancel;
  // The scripted window records both button captions and returns whatever answer the loop has set
  // for this round.
  dialogs.vocDlg = [&](const TVocDlg& shown) {
    captions = {shown.AddOnlineVocCaption(), shown.AddExpVocCaption()};
    return answer;
  };
  // AddOnlineVoc applies the measured 512.4, and AddExpVoc applies the stored 250.5 passed to
  // Execute. DontAddAnything applies 0. Cancel applies nothing and makes Execute return false.
  const std::pair<TVocChoice, std::optional<double>> cases[] = {
      {TVocChoice::AddOnlineVoc, 512.4},
      {TVocChoice::AddExpVoc, 250.5},
      {TVocChoice::DontAddAnything, 0.0},
      {TVocChoice::Cancel, std::nullopt},
  };
  for (const auto& [choice, voc] : cases) {
    answer = choice;
    std::optional<double> set;
    EXPECT_EQ(dialog.Execute(dialogs, &net, &rectifier, 250.5, [&](double value) { set = value; }),
              voc.has_value());
    EXPECT_EQ(set, voc);
    // Captions show whole millivolts with halves going to the even neighbour: 512.4 shows as 512
    // and 250.5 as 250.
    EXPECT_EQ(captions, (std::vector<std::string>{"Update Voc to actual value = 512 mV",
                                                  "Keep Voc = 250 mV"}));
  }
  // The measurement comes after the rectifier is set idle.
  std::string expected;
  // All four Execute calls send SetIdle then GetVref, including the one answered with Cancel.
  for (int i = 0; i < 4; ++i)
    expected += "SetIdle\rGetVref\r";
  EXPECT_EQ(line.Received(), expected);
}

TEST_F(VocDlgTest, WithoutARectifierNothingIsShownAndWithoutAMeasurementTheActualVocIsZero) {
  int shown = 0;
  dialogs.vocDlg = [&](const TVocDlg&) {
    ++shown;
    return TVocChoice::AddOnlineVoc;
  };
  bool set = false;
  // A null rectifier makes Execute return false at once, without opening the window or calling the
  // setter.
  EXPECT_FALSE(dialog.Execute(dialogs, &net, nullptr, 100, [&](double) { set = true; }));
  EXPECT_EQ(shown, 0);
  EXPECT_FALSE(set);

  // Disconnected: nothing is sent on the line, ActualVoc stays 0, and the online choice applies
  // that 0.
  rectifier.SetConnected(false);
  double voc = -1;
  EXPECT_TRUE(dialog.Execute(dialogs, &net, &rectifier, 100, [&](double value) { voc = value; }));
  EXPECT_EQ(dialog.ActualVoc, 0);
  EXPECT_EQ(voc, 0);
  EXPECT_TRUE(line.Received().empty());

  // Without an engine nothing is measured either.
  rectifier.SetConnected(true);
  voc = -1;
  EXPECT_TRUE(
      dialog.Execute(dialogs, nullptr, &rectifier, 100, [&](double value) { voc = value; }));
  EXPECT_EQ(dialog.ActualVoc, 0);
  EXPECT_EQ(voc, 0);
  EXPECT_TRUE(line.Received().empty());

  // No window to show it: the download is cancelled.
  dialogs.vocDlg = nullptr;
  // A null vocDlg callback counts as having no window, and the download is cancelled.
  EXPECT_FALSE(dialog.Execute(dialogs, &net, &rectifier, 100, [&](double) { set = true; }));
  EXPECT_FALSE(set);
}

TEST_F(VocDlgTest, AFailedReadingOffersNoUpdateToIt) {
  // An unparsable reply leaves ActualVocRead false. The online caption turns into a notice, while
  // the stored value 30 can still be chosen.
  line.Answer("GetVref", "n/a\r");
  bool shown = false;
  dialogs.vocDlg = [&](const TVocDlg& asked) {
    shown = true;
    EXPECT_FALSE(asked.ActualVocRead);
    EXPECT_EQ(asked.AddOnlineVocCaption(), "Actual Voc not available");
    return TVocChoice::AddExpVoc;
  };
  double voc = -1;
  EXPECT_TRUE(dialog.Execute(dialogs, &net, &rectifier, 30, [&](double value) { voc = value; }));
  EXPECT_TRUE(shown);
  EXPECT_EQ(voc, 30);

  // The window's button cannot be pressed; the others can.
  VocDlgWindow window;
  QString caption;
  bool enabled = true;
  // A zero-delay single shot runs only once Show is running the event loop. The lambda therefore
  // inspects the open window and then closes it with a click.
  QTimer::singleShot(0, [&] {
    caption = window.AddOnlineVocButton()->text();
    enabled = window.AddOnlineVocButton()->isEnabled();
    window.AddExpVocButton()->click();
  });
  EXPECT_EQ(window.Show(dialog), TVocChoice::AddExpVoc);
  EXPECT_EQ(caption, "Actual Voc not available");
  EXPECT_FALSE(enabled);
}

TEST(VocDialog, ShowsTheTextAndTheValuesAndAnswersTheButtonPressed) {
  VocDlgWindow window;
  TVocDlg dialog;
  dialog.ActualVoc = -12.5;
  dialog.StoredVoc = 1499.5;
  EXPECT_EQ(window.windowTitle(), "Update Voc");
  EXPECT_EQ(window.TextLabel()->text(),
            "Your experiment uses a reference electrode.\n\n"
            "The open circuit potential (Voc) will be added to the \nrelevant waveforms.\n\n"
            "Here's your chance to change Voc.");
  EXPECT_EQ(window.DontAddAnythingButton()->text(), "Set Voc = 0");
  EXPECT_EQ(window.CancelButton()->text(), "Cancel download");

  const std::pair<QPushButton*, TVocChoice> presses[] = {
      {window.AddOnlineVocButton(), TVocChoice::AddOnlineVoc},
      {window.AddExpVocButton(), TVocChoice::AddExpVoc},
      {window.DontAddAnythingButton(), TVocChoice::DontAddAnything},
      {window.CancelButton(), TVocChoice::Cancel},
  };
  for (const auto& [button, choice] : presses) {
    QString online, stored;
    // Lambdas cannot capture structured bindings before C++20, so the button is copied into an
    // init-capture.
    QTimer::singleShot(0, [&, button = button] {
      online = window.AddOnlineVocButton()->text();
      stored = window.AddExpVocButton()->text();
      button->click();
    });
    EXPECT_EQ(window.Show(dialog), choice);
    // Rounding is to even: -12.5 shows as -12 and 1499.5 as 1500.
    EXPECT_EQ(online, "Update Voc to actual value = -12 mV");
    EXPECT_EQ(stored, "Keep Voc = 1500 mV");
  }
  // The program's recipe dialogs ask in such a window, a child of the main window.
  QWidget mainWindow;
  RecipeDialogWindows dialogs(&mainWindow);
  // Rejecting the window reads as Cancel, so Execute returns false. With no engine, no measurement
  // is attempted.
  QTimer::singleShot(0, [&] { dialogs.VocDialog().reject(); });
  TRectifier rectifier;
  EXPECT_FALSE(dialog.Execute(dialogs, nullptr, &rectifier, 0, [](double) {}));
  // The window made by RecipeDialogWindows has the main window passed to it as its parent.
  EXPECT_EQ(dialogs.VocDialog().parentWidget(), &mainWindow);
  QTimer::singleShot(0, [&] { dialogs.VocDialog().DontAddAnythingButton()->click(); });
  EXPECT_TRUE(dialog.Execute(dialogs, nullptr, &rectifier, 0, [](double) {}));
}

}  // namespace
