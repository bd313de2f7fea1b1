// The recipe property dialogs offscreen: what each shows, the checks that hold it open, and what
// OK and Cancel leave in the recipe.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include "recipe/ohmic_drop_dlg.h"
#include "recipe/ui/description_dlg_window.h"
#include "recipe/ui/dual_anode_dialog.h"
#include "recipe/ui/file_prop_dlg_window.h"
#include "recipe/ui/loop_dlg_window.h"
#include "recipe/ui/ohmic_drop_dlg_window.h"
#include "recipe/ui/pparams_dlg_window.h"
#include "recipe/ui/recipe_dialog_windows.h"
#include "tests/recipe/recipe_window_fixture.h"
#include "tests/support/typed_length.h"

namespace {

// Each test starts with a new recipe window from the base fixture and one RecipeDialogWindows that
// parents its dialogs on mainWindow, which the ohmic drop test checks.
class PropertyDialogsTest : public RecipeWindowTest {
 protected:
  PropertyDialogsTest() { NewWindow(); }

  // Runs act once the dialog shows (inside its modal loop).
  static void WhenShown(std::function<void()> act) { QTimer::singleShot(0, std::move(act)); }
  // Types text into edit and presses OK; records whether the dialog stayed open, then closes it
  // with Cancel when it did.
  static void TypeAndOk(PropertyDialog& dialog, QLineEdit* edit, const QString& text,
                        bool& stayedOpen, bool& focused) {
    // A zero-delay timer fires only when an event loop runs, which here is the dialog's modal loop
    // inside the call under test. So this must be queued before that call. The dialog and both
    // flags are captured by reference and are still alive because the call does not return until
    // the loop ends.
    WhenShown([&dialog, edit, text, &stayedOpen, &focused] {
      edit->setText(text);
      dialog.OKBtn()->click();
      // Read straight after the click: a refused OK leaves the dialog visible and, as the tests
      // expect, focus back on the edit that was refused.
      stayedOpen = dialog.isVisible();
      focused = dialog.focusWidget() == edit;
      // Cancel ends the modal loop after a refusal; without it the call under test would never
      // return.
      if (stayedOpen)
        dialog.CancelBtn()->click();
    });
  }

  // Declared before windows, so it exists when the dialogs are given it as their parent and is
  // destroyed after them.
  QWidget mainWindow;
  RecipeDialogWindows windows{&mainWindow};
};

// Uses only the dialog logic, with no window. SetFields shows Ohms in whole milliohms.
TEST(OhmicDropDlg, ShowsTheDropInWholeMilliohmsHalvesToEven) {
  TObjectsTree tree;
  IRecipeDialogs dialogs;
  TRecipe recipe(tree, nullptr, dialogs);
  // Per these cases, 0.25 ohm shows 250 and the halfway values go to the even neighbour: 2.5
  // milliohms shows 2, 3.5 shows 4, 10.5 shows 10 and 0.5 shows 0.
  const std::pair<double, const char*> cases[] = {{0.25, "250"},  {0.0025, "2"}, {0.0035, "4"},
                                                  {0.0105, "10"}, {0.0005, "0"}, {0, "0"}};
  for (const auto& [ohms, shown] : cases) {
    recipe.Ohms = ohms;
    TOhmicDropDlg dialog;
    dialog.SetFields(recipe);
    EXPECT_EQ(dialog.mOhmsEdit, shown) << ohms;
  }
}

// Every case resets Ohms to 0.25 and Compensate to false. An accepted OK then changes both values,
// and a refused one changes neither.
TEST_F(PropertyDialogsTest, OhmicDropTakesZeroToTenThousandMilliohms) {
  struct Case {
    const char* typed;
    bool accepted;
  };
  // Only whole milliohms from 0 through 10000 are accepted; a fraction, text, a negative or
  // anything above 10000 is refused.
  const Case cases[] = {{"10000", true},  {"0", true},    {"10001", false}, {"-1", false},
                        {"70000", false}, {"2.5", false}, {"abc", false}};
  TRecipe& recipe = window->Recipe();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    recipe.Ohms = 0.25;
    recipe.Compensate = false;
    prompter.shown.clear();
    bool stayedOpen = false, focused = false;
    QString shown;
    // Queued before TypeAndOk's timer, so it runs first. It records the shown value and ticks
    // Compensate before the text is typed and OK pressed.
    WhenShown([&] {
      shown = windows.OhmicDropDlg().mOhmsEdit()->text();
      windows.OhmicDropDlg().CompensateCheckBox()->setChecked(true);
    });
    TypeAndOk(windows.OhmicDropDlg(), windows.OhmicDropDlg().mOhmsEdit(), c.typed, stayedOpen,
              focused);
    EXPECT_EQ(windows.EditOhmicDrop(*window), c.accepted);
    EXPECT_EQ(shown, "250");
    EXPECT_EQ(stayedOpen, !c.accepted);
    if (c.accepted) {
      EXPECT_TRUE(prompter.shown.empty());
      // The typed milliohms are stored as ohms, so 10000 becomes 10.
      EXPECT_DOUBLE_EQ(recipe.Ohms, std::stod(c.typed) / 1000);
      EXPECT_TRUE(recipe.Compensate);
    } else {
      // A refusal shows one exclamation box and returns focus to the edit. The Cancel that follows
      // discards the ticked Compensate as well.
      EXPECT_TRUE(focused);
      ASSERT_EQ(prompter.shown.size(), 1u);
      EXPECT_EQ(prompter.shown[0].caption, "Error");
      EXPECT_EQ(prompter.shown[0].text, "Valid range is 0 - 10.000 mOhms");
      EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Exclamation);
      EXPECT_DOUBLE_EQ(recipe.Ohms, 0.25) << "Cancel changes nothing";
      EXPECT_FALSE(recipe.Compensate);
    }
  }
  EXPECT_EQ(windows.OhmicDropDlg().windowTitle(), "Ohmic drop compensation");
  EXPECT_EQ(windows.OhmicDropDlg().parentWidget(), &mainWindow);
}

// EditLoopCycles edits count in place and returns whether a loop should remain afterwards.
TEST_F(PropertyDialogsTest, LoopCountZeroRemovesAndCancelKeepsWhatWasThere) {
  struct Case {
    const char* name;
    std::int32_t count;
    const char* typed;  // nullptr: Cancel
    bool result;
    std::int32_t after;
    bool refused = false;
  };
  // The result is false only when the count ends at 0. Typing 0 removes a loop, and Cancel on a
  // new loop (count 0) makes none. Refused entries end with TypeAndOk's Cancel, so they act like
  // Cancel on 3: true, and 3 is kept.
  const Case cases[] = {
      {"0 removes", 3, "0", false, 0},
      {"a count", 0, "12", true, 12},
      {"the largest", 1, "2147483647", true, 2147483647},
      {"Cancel keeps a loop", 3, nullptr, true, 3},
      {"Cancel on a new loop makes none", 0, nullptr, false, 0},
      {"negative", 3, "-1", true, 3, true},
      {"beyond 32 bits", 3, "2147483648", true, 3, true},
      {"no number", 3, "x", true, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prompter.shown.clear();
    LoopDlgWindow& dialog = windows.LoopDlg();
    bool stayedOpen = false, focused = false;
    // A null typed text means the dialog is closed with Cancel and nothing is typed.
    if (c.typed != nullptr)
      TypeAndOk(dialog, dialog.CountEdit(), c.typed, stayedOpen, focused);
    else
      WhenShown([&dialog] { dialog.CancelBtn()->click(); });
    std::int32_t count = c.count;
    EXPECT_EQ(windows.EditLoopCycles(count), c.result);
    EXPECT_EQ(count, c.after);
    EXPECT_EQ(stayedOpen, c.refused);
    // Only refused entries show a box, and it gives the range up to the largest signed 32-bit
    // value.
    EXPECT_EQ(prompter.Texts(), c.refused ? std::vector<std::string>{"Valid cycle range is from 0 "
                                                                     "to 2147483647"}
                                          : std::vector<std::string>{});
  }
  EXPECT_EQ(windows.LoopDlg().windowTitle(), "Define loop cycle");
  EXPECT_EQ(windows.LoopDlg().OKBtn()->text(), "Ok");
  EXPECT_FALSE(windows.LoopDlg().HelpBtn()->isEnabled());
  // The count edit takes at most 10 typed characters, as many as 2147483647 has digits.
  EXPECT_EQ(TypedLength(windows.LoopDlg().CountEdit()), 10);
}

// OK either stores every field or, when any field fails to parse, stores none.
TEST_F(PropertyDialogsTest, ProcessParametersChangeAllAtOnceOrNotAtAll) {
  TProcessParams params;
  params.RecipeName = "Strike";
  params.FlowRate = 5;
  PParamsDlgWindow& dialog = windows.PParamsDlg();
  bool stayedOpen = false;
  QWidget* focused = nullptr;
  WhenShown([&] {
    EXPECT_EQ(dialog.NumberEdit(1)->text(), "5");
    EXPECT_EQ(dialog.NumberEdit(1)->toolTip(), "N97:1");
    dialog.RecipeEdit()->setText("Bright");
    // The recipe number parses and comes before the bad temperature, yet RecipeNumber stays 0
    // after the refusal. So nothing is written until every field is valid.
    dialog.NumberEdit(0)->setText("7");   // recipe number, stored before the bad one
    dialog.NumberEdit(2)->setText("7x");  // temperature
    dialog.OKBtn()->click();
    stayedOpen = dialog.isVisible();
    focused = dialog.focusWidget();
    dialog.CancelBtn()->click();
  });
  // False because the dialog ends with the Cancel clicked after the refused OK.
  EXPECT_FALSE(windows.EditProcessParams(params, "bath.vorn"));
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(focused, dialog.NumberEdit(2));
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].caption, "Value error");
  EXPECT_EQ(prompter.shown[0].text, "'7x' is not a valid integer value.");
  EXPECT_EQ(params.RecipeName, "Strike");
  EXPECT_EQ(params.RecipeNumber, 0);

  WhenShown([&] {
    dialog.RecipeEdit()->setText("Bright");
    for (int i = 0; i < 5; ++i)
      dialog.NumberEdit(i)->setText(QString::number(10 + i));
    dialog.ClampCheckBox()->setChecked(true);
    dialog.OKBtn()->click();
  });
  EXPECT_TRUE(windows.EditProcessParams(params, "bath.vorn"));
  EXPECT_EQ(params.RecipeName, "Bright");
  EXPECT_EQ(params.RecipeNumber, 10);
  EXPECT_EQ(params.FlowRate, 11);
  EXPECT_EQ(params.Temperature, 12);
  EXPECT_EQ(params.Purge, 13);
  EXPECT_EQ(params.GPMMultiplier, 14);
  EXPECT_TRUE(params.Clamp);
  EXPECT_EQ(dialog.windowTitle(), "PMF Process Parameters");
}

// The typed area is stored only when it parses and is above zero; otherwise the area of 2 set
// before each case stays. The description is stored on every OK.
TEST_F(PropertyDialogsTest, FilePropertiesTakeTheTypedAreaOnlyAboveZero) {
  TElectrolyte& copper = AddElectrolyte(1, "Copper");
  copper.Density = 8.96f;
  copper.AtomicWeight = 63.55f;
  copper.OxidationState = 2;
  copper.Efficiency = 100;
  window->Recipe().BindElectrolyte(1);
  AddStep(10, 2, 0.5);
  // Totals are computed before the dialog opens, so the thickness label has a value before
  // anything is typed.
  window->Recipe().UpdateDesignTotals(false);
  window->SetCaption("bath.vorn");
  FilePropDlgWindow& dialog = windows.FilePropDlg();
  struct Case {
    const char* typed;
    float area;
  };
  for (const Case& c : {Case{"0", 2.0f}, Case{"abc", 2.0f}, Case{"12.5", 12.5f}}) {
    SCOPED_TRACE(c.typed);
    window->Recipe().SetArea(2);
    QString thicknessBefore, thicknessTyped;
    WhenShown([&] {
      thicknessBefore = dialog.Label("ThicknessLabel")->text();
      dialog.AreaEdit()->clear();
      // keyClicks types one character at a time, so the thickness label can follow the area edit
      // before OK is pressed.
      QTest::keyClicks(dialog.AreaEdit(), c.typed);
      thicknessTyped = dialog.Label("ThicknessLabel")->text();
      dialog.DescriptionMemo()->setPlainText("Plated");
      dialog.OKBtn()->click();
    });
    EXPECT_TRUE(windows.ExecuteFilePropDlg(*window));
    EXPECT_EQ(window->Recipe().Area, c.area);
    EXPECT_EQ(window->Recipe().Description, "Plated");
    EXPECT_FALSE(thicknessBefore.isEmpty());
    // Only the valid area must change the thickness; 0 and text need not.
    if (c.area == 12.5f) {
      EXPECT_NE(thicknessTyped, thicknessBefore) << "the thickness follows the typed area";
    }
  }
  // The window shows the last case's area, 12.5, with two decimals and the unit.
  EXPECT_EQ(window->Shown.AreaLabel, "12.50 cm2");
  EXPECT_EQ(dialog.windowTitle(), "Properties of  [bath.vorn]");
  EXPECT_EQ(dialog.Label("ElectrolyteLabel")->text(), "Copper");
  EXPECT_EQ(dialog.Label("RectifierLabel")->text(), "None");
  EXPECT_EQ(dialog.Label("ChainQcLabel")->text(), "2.0 C");
}

// Online with a running rectifier, the dialog only displays: OK, the memo and the area are
// disabled, so Cancel is the only way out and false is returned.
TEST_F(PropertyDialogsTest, FilePropertiesOfARunningRecipeAreOnlyShown) {
  TRectifier& rectifier = AddRectifier(2);
  window->Recipe().BindRectifier(2);
  window->Recipe().Description = "Kept";
  window->SetOnline(true);
  rectifier.SetRunState(Running);
  FilePropDlgWindow& dialog = windows.FilePropDlg();
  bool okEnabled = true, memoEnabled = true, areaEnabled = true;
  QString memo, rectifierText;
  WhenShown([&] {
    okEnabled = dialog.OKBtn()->isEnabled();
    memoEnabled = dialog.DescriptionMemo()->isEnabled();
    areaEnabled = dialog.AreaEdit()->isEnabled();
    memo = dialog.DescriptionMemo()->toPlainText();
    // The rectifier label shows the bound rectifier's number, 2.
    rectifierText = dialog.Label("RectifierLabel")->text();
    dialog.CancelBtn()->click();
  });
  EXPECT_FALSE(windows.ExecuteFilePropDlg(*window));
  EXPECT_FALSE(okEnabled);
  EXPECT_FALSE(memoEnabled);
  EXPECT_FALSE(areaEnabled);
  EXPECT_EQ(memo, "Kept");
  EXPECT_EQ(rectifierText, "2");
}

// The window cuts both texts to 255 characters. The dialog logic cuts each to whatever maximum
// GetFields is given.
TEST_F(PropertyDialogsTest, DescriptionTextsComeBackCutToTheirMaximum) {
  std::string description = "Old", creator = "Ann";
  DescriptionDlgWindow& dialog = windows.DescriptionDlg();
  bool memoFocused = false;
  WhenShown([&] {
    // Focus starts on the description memo.
    memoFocused = dialog.focusWidget() == dialog.DescriptionMemo();
    dialog.DescriptionMemo()->setPlainText(QString(300, 'd'));
    dialog.CreatorEdit()->setText(QString(300, 'c'));
    dialog.OKBtn()->click();
  });
  EXPECT_TRUE(windows.EditDescription(description, creator));
  EXPECT_TRUE(memoFocused);
  EXPECT_EQ(description, std::string(255, 'd'));
  EXPECT_EQ(creator, std::string(255, 'c'));

  // Each text is cut to the maximum its caller gives.
  TDescriptionDlg logic;
  logic.SetFields("Nickel strike", "Bob Builder");
  // Maximums of 6 and 3 keep the first 6 and the first 3 characters.
  logic.GetFields(description, 6, creator, 3);
  EXPECT_EQ(description, "Nickel");
  EXPECT_EQ(creator, "Bob");
  creator = "Bob";

  WhenShown([&] { dialog.CancelBtn()->click(); });
  // Cancel returns false and leaves both strings as they were.
  EXPECT_FALSE(windows.EditDescription(description, creator));
  EXPECT_EQ(creator, "Bob");
}

// The dialogs are made once and reused: the same getter returns the same object on every call.
TEST_F(PropertyDialogsTest, DualAnodeShowsThePositionAndEachDialogIsMadeOnce) {
  DualAnodeDialog& dialog = windows.DualAnode();
  // The label follows the slider at once, without running events.
  dialog.PercentageSlider()->setValue(30);
  EXPECT_EQ(dialog.PercentageLabel()->text(), "30");
  EXPECT_EQ(dialog.PercentageSlider()->maximum(), 50);
  EXPECT_EQ(dialog.PercentageSlider()->tickInterval(), 10);
  EXPECT_EQ(dialog.windowTitle(), "Dual anode settings");
  EXPECT_EQ(&windows.DualAnode(), &dialog);
  EXPECT_EQ(&windows.LoopDlg(), &windows.LoopDlg());
}

}  // namespace
