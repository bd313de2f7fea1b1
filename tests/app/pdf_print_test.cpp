// File|Print with no printer installed: the PDF file asked for, read back with pdftotext.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QPrinterInfo>
#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/kestrum_form.h"
#include "app/printing/qt_print_target.h"
#include "app/ui/main_dialog_windows.h"
#include "link/net_form.h"
#include "recipe/link_types.h"
#include "recipe/mdi_child.h"
#include "recipe/std_link.h"
#include "recipe/wf_link.h"
#include "tests/app/fake_frame.h"
#include "tests/support/command_output.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_program_folder.h"

namespace {

namespace fs = std::filesystem;

// pdftotext with -layout writes the text to stdout and ends each page with a form feed, which the
// tests count to tell pages apart.
std::string PdfText(const fs::path& file) {
  return CommandOutput("pdftotext -layout '" + file.string() + "' -");
}

// The printer dialogs of the program, with the print dialog answered by the test.
class PrintingDialogs final : public MainDialogWindows {
 public:
  // Keeps a copy of the choice the form offered so a test can check it (e.g. its Width), then
  // either refuses like a Cancel when ok is false, or accepts with Information set; ratio is
  // ignored.
  bool ExecutePrintDialog(TPrintChoice& choice, double ratio) override {
    (void)ratio;
    asked = choice;
    if (!ok)
      return false;
    choice.Information = true;
    return true;
  }
  bool ok = true;
  TPrintChoice asked;
};

class PdfPrint : public testing::Test {
 protected:
  // The link type list is cleared and the built-in types registered so that "Waveform" resolves;
  // the dialogs go into the context before the form is built, and the window is made active
  // because PrintClick prints the active child.
  PdfPrint() {
    SharedUtils::LinkTypeList.Clear();
    WFLink::Initialization();
    TKestrumFormContext context;
    context.MainDialogs = &dialogs;
    form = std::make_unique<TKestrumForm>(frame, net, context);
    form->InfoForm.SetText("Bath 3, nickel");
    window = std::make_unique<TMDIChild>(form->RecipeWindowContext());
    window->Shown.Caption = "Plating.rcp";
    window->Shown.Width = 600;
    window->Shown.Height = 300;
    form->AddMDIChild(*window);
    form->SetActiveChild(window.get());
  }
  // Teardown runs in reverse: the child leaves the form before it is destroyed, the form goes
  // next, and the shared type list is cleared last so the next test starts empty.
  ~PdfPrint() override {
    form->RemoveMDIChild(*window);
    window.reset();
    form.reset();
    SharedUtils::LinkTypeList.Clear();
  }
  // Numbering starts at 1: with count 3 the descriptions are "Step 1", "Step 2" and "Step 3",
  // which the first test looks for as "Step 2".
  void AddElements(int count) {
    for (int i = 0; i < count; ++i)
      window->Recipe().AddLink("Waveform", nullptr)->Description = "Step " + std::to_string(i + 1);
  }

  TempProgramFolder folder;
  ScriptedPrompter prompter;
  TNetForm net;
  std::vector<std::string> calls;
  // Declared after calls so that the vector exists when the frame is given a reference to it.
  FakeFrame frame{calls};
  PrintingDialogs dialogs;
  std::unique_ptr<TKestrumForm> form;
  std::unique_ptr<TMDIChild> window;
};

TEST_F(PdfPrint, WithNoPrinterTheRecipeGoesIntoTheNamedPdf) {
  // If a default printer exists, printing goes to it instead of asking for a PDF file name, so
  // nothing here would be checked.
  if (!QPrinterInfo::defaultPrinter().isNull())
    GTEST_SKIP() << "a printer is installed";
  AddElements(3);
  const fs::path pdf = folder / "recipe.pdf";
  prompter.AnswerFileName(pdf);
  form->PrintClick();
  ASSERT_TRUE(fs::exists(pdf));
  ASSERT_EQ(prompter.fileQuestions.size(), 1U);
  EXPECT_EQ(prompter.fileQuestions[0].defaultExt, ".pdf");
  EXPECT_GT(dialogs.asked.Width, 0);
  const std::string text = PdfText(pdf);
  for (const char* line :
       {"Experiment: Plating.rcp", "Bath 3, nickel", "Element #1:", "Step 2", "Element #3:"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  // find and rfind agree only when there are zero form feeds or exactly one, so a one-page PDF
  // (one trailing form feed) passes and a second page fails.
  EXPECT_EQ(text.find('\f'), text.rfind('\f'));  // one page
  EXPECT_TRUE(prompter.shown.empty());
  // Nothing of the job is left beside it.
  int files = 0;
  // The job writes to a hidden .tmp file beside the PDF; any that is left over counts here.
  for (const auto& entry : fs::directory_iterator(folder.path()))
    files += entry.path().extension() == ".tmp";
  EXPECT_EQ(files, 0);
}

TEST_F(PdfPrint, ALongChainGoesOnToASecondPage) {
  if (!QPrinterInfo::defaultPrinter().isNull())
    GTEST_SKIP() << "a printer is installed";
  // Sixty elements do not fit on one page, so the last one is searched for only after the first
  // form feed.
  AddElements(60);
  const fs::path pdf = folder / "long.pdf";
  prompter.AnswerFileName(pdf);
  form->PrintClick();
  const std::string text = PdfText(pdf);
  const std::size_t pageBreak = text.find('\f');
  ASSERT_NE(pageBreak, std::string::npos);
  EXPECT_NE(text.find("Element #60:", pageBreak), std::string::npos);
  EXPECT_NE(text.find("Step 60", pageBreak), std::string::npos);
}

// The hidden names beside a PDF of that name.
std::vector<std::string> Hidden(const fs::path& folder, const std::string& pdfName) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    // rfind at position 0 is a starts-with test, e.g. ".recipe.pdf.1234.tmp" matches for
    // "recipe.pdf".
    if (name.rfind("." + pdfName, 0) == 0)
      names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(PdfPrint, NothingPlantedAtANameTheJobMayUseIsWrittenThrough) {
  if (!QPrinterInfo::defaultPrinter().isNull())
    GTEST_SKIP() << "a printer is installed";
  AddElements(1);
  // Another user's links: at the PDF's own name and where earlier jobs put their files.
  const fs::path victim = folder / "victim.txt";
  std::ofstream(victim) << "precious";
  const fs::path pdf = folder / "recipe.pdf";
  fs::create_symlink(victim, pdf);
  std::vector<std::string> planted;
  // Links go at the hidden names for this process id and the next one, so the job cannot follow a
  // link planted at the name it would pick.
  for (pid_t pid : {getpid(), getpid() + 1}) {
    planted.push_back(".recipe.pdf." + std::to_string(pid) + ".tmp");
    fs::create_symlink(victim, folder / planted.back());
  }
  std::sort(planted.begin(), planted.end());

  prompter.AnswerFileName(pdf);
  form->PrintClick();
  EXPECT_TRUE(prompter.shown.empty());
  std::ifstream in(victim);
  std::string kept;
  std::getline(in, kept);
  EXPECT_EQ(kept, "precious");
  // The job's file took the name's place (the link there, not what it points to).
  EXPECT_FALSE(fs::is_symlink(pdf));
  EXPECT_NE(PdfText(pdf).find("Experiment: Plating.rcp"), std::string::npos);
  // The planted links are still there and no other hidden file remains, so the job wrote under a
  // name of its own and removed it afterwards.
  EXPECT_EQ(Hidden(folder.path(), "recipe.pdf"), planted);
}

TEST_F(PdfPrint, AJobThatFailsOrIsLeftUnfinishedLeavesNothingOfItself) {
  const fs::path pdf = folder / "kept.pdf";
  std::ofstream(pdf) << "earlier";
  // With aborted true, Abort ends the job; with false, only the destructor does. In either case
  // the hidden file must go and the earlier PDF must keep its text.
  for (bool aborted : {true, false}) {
    SCOPED_TRACE(aborted ? "aborted" : "left unfinished (the program ends meanwhile)");
    {
      QtPrintTarget target(pdf);
      EXPECT_TRUE(Hidden(folder.path(), "kept.pdf").empty()) << "nothing before the job starts";
      target.BeginDoc();
      target.TextOut(10, 10, "Bath 3");
      ASSERT_EQ(Hidden(folder.path(), "kept.pdf").size(), 1u);
      if (aborted)
        target.Abort();
    }
    EXPECT_TRUE(Hidden(folder.path(), "kept.pdf").empty());
    std::ifstream in(pdf);
    std::string kept;
    std::getline(in, kept);
    EXPECT_EQ(kept, "earlier");
  }
}

TEST_F(PdfPrint, CancelAtTheFileOrTheDialogPrintsNothingAndAnEarlierPdfStays) {
  AddElements(1);
  const fs::path pdf = folder / "kept.pdf";
  std::ofstream(pdf) << "earlier";
  // nullopt answers the file question with Cancel; the second click gets past the file question
  // and is then refused at the print dialog.
  prompter.AnswerFileName(std::nullopt);
  form->PrintClick();
  dialogs.ok = false;
  prompter.AnswerFileName(pdf);
  form->PrintClick();
  std::ifstream in(pdf);
  std::string kept;
  std::getline(in, kept);
  EXPECT_EQ(kept, "earlier");
  EXPECT_TRUE(prompter.shown.empty());
}

}  // namespace
