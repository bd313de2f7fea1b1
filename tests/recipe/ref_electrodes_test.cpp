// Reference electrodes: the two list files in a temporary program folder, the dialog's logic
// through its handlers, and its window offscreen.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "recipe/ref_electrode_dlg.h"
#include "recipe/ui/recipe_dialog_windows.h"
#include "recipe/ui/ref_electrode_dlg_window.h"
#include "tests/recipe/recipe_window_fixture.h"
#include "tests/support/failing_list_file.h"
#include "tests/support/file_bytes.h"
#include "tests/support/typed_length.h"

namespace {

// Each test starts with a created recipe window, so Recipe() is that window's recipe, which the
// dialog reads and writes.
class RefElectrodesTest : public RecipeWindowTest {
 protected:
  RefElectrodesTest() { NewWindow(); }

  TRecipe& Recipe() { return window->Recipe(); }
  // Both lists are read as raw bytes, so line endings and byte order marks are compared exactly.
  static std::string RefBytes() { return ReadFileBytes(TRefElectrodes::RefFile()); }
  static std::string PotBytes() { return ReadFileBytes(TRefElectrodes::PotFile()); }
  // Writes the two list files line for line; the nth potential belongs to the nth name.
  static void WriteLists(const std::string& ref, const std::string& pot) {
    WriteFileBytes(TRefElectrodes::RefFile(), ref);
    WriteFileBytes(TRefElectrodes::PotFile(), pot);
  }
  // Opens the dialog for the window's recipe, runs steps and accepts or cancels.
  bool Accept(TRefElectrodeDlg& dialog) {
    // An invalid potential stops the close before OK runs, so nothing is stored and false comes
    // back; otherwise OK, Store and FormClose run in that order.
    if (!dialog.FormCloseQuery())
      return false;
    dialog.OKBtnClick();
    dialog.Store(Recipe());
    dialog.FormClose();
    return true;
  }

  // One dialog object serves every FormActivate in a test, so each activation rebuilds its lists
  // from the files and the recipe.
  TRefElectrodeDlg dialog;
};

TEST_F(RefElectrodesTest, FirstUseWithoutFilesOffersTheRecipesElectrodeAndWritesNothing) {
  // No list files: one prompt names the reference file it could not load, and the lists hold only
  // the recipe's electrode "(None)" at 0.
  dialog.FormActivate(Recipe());
  EXPECT_EQ(prompter.Texts(), (std::vector<std::string>{"Unable to load reference file " +
                                                        TRefElectrodes::RefFile().string() + "."}));
  EXPECT_EQ(dialog.List.Names, (std::vector<std::string>{"(None)"}));
  EXPECT_EQ(dialog.List.Potentials, (std::vector<std::string>{"0"}));
  EXPECT_EQ(dialog.NameBox, "(None)");
  EXPECT_EQ(dialog.PotentialEdit, "0");
  EXPECT_FALSE(dialog.RemoveBtnEnabled);
  ASSERT_TRUE(Accept(dialog));
  // Accepting what was offered writes no file, even when none existed.
  EXPECT_FALSE(std::filesystem::exists(TRefElectrodes::RefFile()));
  EXPECT_FALSE(std::filesystem::exists(TRefElectrodes::PotFile()));
}

TEST_F(RefElectrodesTest, ANewNameIsWrittenWithThePreviousElectrodeAndBecomesThePresetVoc) {
  dialog.FormActivate(Recipe());
  // A key down in the name box starts a new name, which is not yet listed, so Remove stays
  // disabled.
  dialog.NameBoxKeyDown();
  EXPECT_FALSE(dialog.RemoveBtnEnabled);
  dialog.NameBox = "Ag/AgCl";
  dialog.NameBoxChange();
  dialog.PotentialEditEnter();
  dialog.PotentialEdit = "197";
  ASSERT_TRUE(Accept(dialog));
  // The new name is appended after the previous electrode "(None)", which is written too, keeping
  // one potential per name.
  EXPECT_EQ(RefBytes(), "(None)\r\nAg/AgCl\r\n");
  EXPECT_EQ(PotBytes(), "0\r\n197\r\n");
  EXPECT_EQ(Recipe().RefElectrodeName, "Ag/AgCl");
  EXPECT_EQ(Recipe().RefElectrodePotential, 197);
  // The entered potential becomes the recipe's Voc as well, and the recipe is marked modified.
  EXPECT_EQ(Recipe().Voc, 197);
  EXPECT_TRUE(Recipe().Modified);
}

TEST_F(RefElectrodesTest, PickingFromTheListShowsItsPotentialAndWritesOnlyAnEnteredOne) {
  WriteLists("SCE\r\nAg/AgCl\r\n", "241\r\n197\r\n");
  dialog.FormActivate(Recipe());
  // Index 1 picks the second name; its potential fills the edit and Remove is enabled for a listed
  // name.
  dialog.NameBoxClick(1);
  EXPECT_EQ(dialog.NameBox, "Ag/AgCl");
  EXPECT_EQ(dialog.PotentialEdit, "197");
  EXPECT_TRUE(dialog.RemoveBtnEnabled);
  ASSERT_TRUE(Accept(dialog));
  // A pick alone writes nothing, while the recipe still takes 197 as its Voc.
  EXPECT_EQ(PotBytes(), "241\r\n197\r\n");
  EXPECT_EQ(Recipe().Voc, 197);

  dialog.FormActivate(Recipe());
  // Entering the edit and typing marks the value as entered, so OK writes 199 in Ag/AgCl's row and
  // leaves the names as they were.
  dialog.PotentialEditEnter();
  dialog.PotentialEdit = "199";
  ASSERT_TRUE(Accept(dialog));
  EXPECT_EQ(RefBytes(), "SCE\r\nAg/AgCl\r\n");
  EXPECT_EQ(PotBytes(), "241\r\n199\r\n");
}

TEST_F(RefElectrodesTest, TheWindowsPotentialIsShownAndPickedButOnlyAnOkThatWritesSavesIt) {
  WriteLists("SCE\r\nAg/AgCl\r\nHg\r\n", "241\r\n197\r\n640\r\n");
  Recipe().RefElectrodeName = "SCE";
  Recipe().RefElectrodePotential = 250;
  dialog.FormActivate(Recipe());
  // The recipe's own electrode shows the recipe's 250 in SCE's row, not the file's 241.
  EXPECT_EQ(dialog.PotentialEdit, "250");
  EXPECT_EQ(dialog.List.Potentials, (std::vector<std::string>{"250", "197", "640"}));
  // Picked again, the recipe's own electrode keeps the recipe's potential; OK writes nothing.
  dialog.NameBoxClick(1);
  dialog.NameBoxClick(0);
  // Moving to another row and back keeps 250, and OK without typing leaves the file at 241.
  EXPECT_EQ(dialog.PotentialEdit, "250");
  ASSERT_TRUE(Accept(dialog));
  EXPECT_EQ(Recipe().RefElectrodePotential, 250);
  EXPECT_EQ(Recipe().Voc, 250);
  EXPECT_EQ(PotBytes(), "241\r\n197\r\n640\r\n");

  // Removing another electrode writes the files' value for SCE; the dialog still shows the
  // recipe's.
  dialog.FormActivate(Recipe());
  dialog.NameBoxClick(1);
  // Remove writes both files at once without Ag/AgCl; SCE keeps the file's 241 there while the
  // dialog still shows the recipe's 250.
  dialog.RemoveBtnClick();
  EXPECT_EQ(RefBytes(), "SCE\r\nHg\r\n");
  EXPECT_EQ(PotBytes(), "241\r\n640\r\n");
  EXPECT_EQ(dialog.NameBox, "SCE");
  EXPECT_EQ(dialog.PotentialEdit, "250");

  // An OK that writes writes the list as it is shown.
  dialog.NameBoxClick(1);
  dialog.PotentialEditEnter();
  // Index 1 is Hg now; a typed 650 makes OK write the list as shown, including the recipe's 250
  // for SCE.
  dialog.PotentialEdit = "650";
  ASSERT_TRUE(Accept(dialog));
  EXPECT_EQ(RefBytes(), "SCE\r\nHg\r\n");
  EXPECT_EQ(PotBytes(), "250\r\n650\r\n");
}

TEST_F(RefElectrodesTest, ListsOfDifferentLengthsStayParallel) {
  WriteLists("A\r\nB\r\nC\r\n", "1\r\n");
  dialog.FormActivate(Recipe());
  // Three names and one potential: the potentials are padded with "0", so a pick of C shows 0.
  EXPECT_EQ(dialog.List.Potentials, (std::vector<std::string>{"1", "0", "0", "0"}));
  dialog.NameBoxClick(2);
  EXPECT_EQ(dialog.PotentialEdit, "0");

  WriteLists("A\r\n", "1\r\n2\r\n3\r\n");
  dialog.FormActivate(Recipe());
  // One name and three potentials: the extra potentials are dropped, and the recipe's "(None)" is
  // appended with 0.
  EXPECT_EQ(dialog.List.Names, (std::vector<std::string>{"A", "(None)"}));
  EXPECT_EQ(dialog.List.Potentials, (std::vector<std::string>{"1", "0"}));
}

TEST_F(RefElectrodesTest, ListsSavedReadBackAsTheyWereReadWhateverTheFilesHeld) {
  // A second byte order mark, which makes the first name begin with its three letters; another at
  // the start of a later line; carriage returns inside and at the end of a name.
  WriteLists(
      "\xEF\xBB\xBF\xEF\xBB\xBFSCE\r\n\xEF\xBB\xBF"
      "Ag\rAgCl\r\nHg\r\r\n",
      "\xEF\xBB\xBF"
      "241\n197\n640\n");
  // Only one byte order mark is stripped from each file's start: the second stays in SCE's name, a
  // mark opening a later line stays, inner carriage returns are kept, and "Hg\r\r\n" keeps one;
  // bare line feeds end potential lines.
  TRefElectrodes first;
  first.Load();
  EXPECT_EQ(first.Names, (std::vector<std::string>{"\xEF\xBB\xBFSCE",
                                                   "\xEF\xBB\xBF"
                                                   "Ag\rAgCl",
                                                   "Hg\r"}));
  EXPECT_EQ(first.Potentials, (std::vector<std::string>{"241", "197", "640"}));
  // Whatever the names hold, saving and loading again gives the same two lists.
  ASSERT_TRUE(first.SaveBoth());
  TRefElectrodes again;
  again.Load();
  EXPECT_EQ(again.Names, first.Names);
  EXPECT_EQ(again.Potentials, first.Potentials);

  // A new name holding a line break (pasted into the box): one line in both the files and the
  // recipe, and the two files stay parallel.
  WriteLists("SCE\r\n", "241\r\n");
  dialog.FormActivate(Recipe());
  dialog.NameBoxKeyDown();
  // A line feed in a typed name becomes a space, keeping it one line in both files and the recipe;
  // "(None)" is written before it with 0.
  dialog.NameBox = "Cu\nCuSO4";
  dialog.PotentialEdit = "316";
  ASSERT_TRUE(Accept(dialog));
  EXPECT_EQ(Recipe().RefElectrodeName, "Cu CuSO4");
  EXPECT_EQ(RefBytes(), "SCE\r\n(None)\r\nCu CuSO4\r\n");
  EXPECT_EQ(PotBytes(), "241\r\n0\r\n316\r\n");
}

TEST_F(RefElectrodesTest, AnUntouchedOkNeverAddsANameTheListHolds) {
  // The recipe's name holds a line feed (a binary recipe may): it is offered on one line, as the
  // files would hold it, and OK finds it there.
  WriteLists("SCE\r\n", "241\r\n");
  Recipe().RefElectrodeName = "a\nb";
  Recipe().RefElectrodePotential = 100;
  dialog.FormActivate(Recipe());
  // The recipe's "a\nb" is offered as "a b", as the files would store it, so the untouched OK
  // finds it listed and writes nothing.
  EXPECT_EQ(dialog.List.Names, (std::vector<std::string>{"SCE", "a b"}));
  EXPECT_EQ(dialog.NameBox, "a b");
  ASSERT_TRUE(Accept(dialog));
  EXPECT_EQ(RefBytes(), "SCE\r\n");
  EXPECT_EQ(PotBytes(), "241\r\n");
  EXPECT_EQ(Recipe().RefElectrodeName, "a b");
  EXPECT_EQ(Recipe().RefElectrodePotential, 100);

  // A listed name holding a carriage return, as the recipe names it and picked from the list.
  WriteLists("SCE\r\nAg\rAgCl\r\n", "241\r\n197\r\n");
  Recipe().RefElectrodeName = "Ag\rAgCl";
  dialog.FormActivate(Recipe());
  EXPECT_EQ(dialog.List.Names, (std::vector<std::string>{"SCE", "Ag\rAgCl"}));
  ASSERT_TRUE(Accept(dialog));
  dialog.FormActivate(Recipe());
  dialog.NameBoxClick(1);
  // Neither the untouched OK nor a pick of that same entry appends a second copy.
  ASSERT_TRUE(Accept(dialog));
  EXPECT_EQ(RefBytes(), "SCE\r\nAg\rAgCl\r\n");
  EXPECT_EQ(Recipe().RefElectrodeName, "Ag\rAgCl");
}

TEST_F(RefElectrodesTest, AFileReadOnlyInPartIsKeptAsABackupBeforeTheNextSave) {
  WriteLists("A\r\nB\r\nC\r\n", "1\r\n2\r\n3\r\n");
  {
    // While this object lives, reading fails part way: only "A" comes through and one prompt is
    // shown.
    const FailingListFiles failing(1);
    dialog.FormActivate(Recipe());
  }
  EXPECT_EQ(prompter.Texts().size(), 1u);
  EXPECT_EQ(dialog.List.Names, (std::vector<std::string>{"A", "(None)"}));
  dialog.NameBox = "New";
  dialog.PotentialEdit = "5";
  // The next save first copies the partly read files to .bak beside them, then writes the list as
  // read plus the new name.
  ASSERT_TRUE(Accept(dialog));
  EXPECT_EQ(ReadFileBytes(folder / "kestrum.ref.bak"), "A\r\nB\r\nC\r\n");
  EXPECT_EQ(ReadFileBytes(folder / "kestrum.pot.bak"), "1\r\n2\r\n3\r\n");
  EXPECT_EQ(RefBytes(), "A\r\n(None)\r\nNew\r\n");
}

TEST_F(RefElectrodesTest, RemoveWritesAtOnceAndNeverRemovesNone) {
  WriteLists("(None)\r\nSCE\r\n", "0\r\n241\r\n");
  dialog.FormActivate(Recipe());
  // With "(None)" selected Remove changes nothing.
  dialog.RemoveBtnClick();  // "(None)"
  EXPECT_EQ(RefBytes(), "(None)\r\nSCE\r\n");
  dialog.NameBoxClick(1);
  dialog.RemoveBtnClick();
  // Removing SCE already wrote both files; closing without OK does not restore it.
  dialog.FormClose();  // then cancelled
  EXPECT_EQ(RefBytes(), "(None)\r\n");
  EXPECT_EQ(PotBytes(), "0\r\n");
}

TEST_F(RefElectrodesTest, ThePotentialMustBeWithinThreeThousandMillivolts) {
  struct Case {
    const char* typed;
    bool closes;
  };
  // The limits themselves pass; one beyond, a fraction or an empty edit is refused with the same
  // single prompt.
  for (const Case& c : {Case{"3000", true}, Case{"-3000", true}, Case{"3001", false},
                        Case{"-3001", false}, Case{"12.5", false}, Case{"", false}}) {
    SCOPED_TRACE(c.typed);
    // Cleared per case so each case's prompt is checked alone.
    prompter.shown.clear();
    dialog.PotentialEdit = c.typed;
    EXPECT_EQ(dialog.FormCloseQuery(), c.closes);
    EXPECT_EQ(prompter.Texts(), c.closes ? std::vector<std::string>{}
                                         : std::vector<std::string>{"Valid potential range is "
                                                                    "\xB1"
                                                                    "3000 mV"});
  }
}

TEST_F(RefElectrodesTest, TheWindowHoldsEvenCancelUntilThePotentialIsValid) {
  WriteLists("SCE\r\n", "241\r\n");
  QWidget mainWindow;
  RecipeDialogWindows windows(&mainWindow);
  RefElectrodeDlgWindow& dialog = windows.RefElectrodeDlg();
  bool stayed = false, removeEnabledWhileTyping = true;
  // The zero timer fires once the modal dialog's event loop runs inside EditReferenceElectrode,
  // and drives it as a user would.
  QTimer::singleShot(0, [&] {
    // Cancel with 5000 is held too, so the window stays visible; typing "Hg" then appends to the
    // shown "(None)".
    dialog.PotentialEdit()->setText("5000");
    dialog.CancelBtn()->click();
    stayed = dialog.isVisible();
    QTest::keyClicks(dialog.NameBox()->lineEdit(), "Hg");
    removeEnabledWhileTyping = dialog.RemoveBtn()->isEnabled();
    dialog.PotentialEdit()->setFocus();
    dialog.PotentialEdit()->setText("-120");
    dialog.OKBtn()->click();
  });
  EXPECT_TRUE(windows.EditReferenceElectrode(*window));
  EXPECT_TRUE(stayed);
  EXPECT_FALSE(removeEnabledWhileTyping);
  EXPECT_EQ(Recipe().RefElectrodeName, "(None)Hg");
  EXPECT_EQ(Recipe().Voc, -120);
  // The typed name goes after the previous "(None)", giving three parallel lines.
  EXPECT_EQ(RefBytes(), "SCE\r\n(None)\r\n(None)Hg\r\n");
  EXPECT_EQ(dialog.windowTitle(), "Select reference electrode");
  // The name box lets at most 10 characters be typed.
  EXPECT_EQ(TypedLength(dialog.NameBox()->lineEdit()), 10);
}

TEST_F(RefElectrodesTest, ANameLongerThanTheBoxSurvivesAnUntouchedOkAndAPickFromTheList) {
  // The recipe's electrode and a second listed one are longer than the box lets the user type.
  WriteLists("SCE\r\nSaturated calomel\r\nMercury sulphate\r\n", "241\r\n244\r\n640\r\n");
  Recipe().RefElectrodeName = "Saturated calomel";
  Recipe().RefElectrodePotential = 244;
  QWidget mainWindow;
  RecipeDialogWindows windows(&mainWindow);
  RefElectrodeDlgWindow& dialog = windows.RefElectrodeDlg();
  QString shown;
  QTimer::singleShot(0, [&] {
    // The recipe's name is longer than the typing limit yet shows whole, and an untouched OK keeps
    // it and its 244 without writing.
    shown = dialog.NameBox()->currentText();
    dialog.OKBtn()->click();
  });
  EXPECT_TRUE(windows.EditReferenceElectrode(*window));
  EXPECT_EQ(shown, "Saturated calomel");
  EXPECT_EQ(Recipe().RefElectrodeName, "Saturated calomel");
  EXPECT_EQ(Recipe().RefElectrodePotential, 244);
  EXPECT_EQ(RefBytes(), "SCE\r\nSaturated calomel\r\nMercury sulphate\r\n");
  EXPECT_EQ(PotBytes(), "241\r\n244\r\n640\r\n");

  // Picked from the list: whole too, and nothing is written.
  QTimer::singleShot(0, [&] {
    dialog.NameBox()->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, so the signal is emitted to run the same handling
    // as a user's pick.
    emit dialog.NameBox()->activated(2);
    shown = dialog.NameBox()->currentText();
    dialog.OKBtn()->click();
  });
  EXPECT_TRUE(windows.EditReferenceElectrode(*window));
  EXPECT_EQ(shown, "Mercury sulphate");
  EXPECT_EQ(Recipe().RefElectrodeName, "Mercury sulphate");
  EXPECT_EQ(Recipe().RefElectrodePotential, 640);
  // The pick takes the listed potential 640 and again writes nothing.
  EXPECT_EQ(RefBytes(), "SCE\r\nSaturated calomel\r\nMercury sulphate\r\n");
}

}  // namespace
