/*
 * Checks Error::ShowError for each code. Every call beeps once and then shows one box captioned
 * "Error" with the exclamation icon and only an OK button, holding the exact message. Codes 7 and
 * 8 then call the terminate hook, and only after the box has been shown. The fixture installs a
 * recording hook in SetUp and removes it in TearDown. With no hook installed, code 8 ends the
 * process with a failure status.
 */
#include "link/error_box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/scripted_prompter.h"

namespace {

// Records what the terminate hook saw: it must run after the box was shown.
struct TerminateRecord {
  ScriptedPrompter* prompter = nullptr;
  int calls = 0;
  std::size_t boxesShownWhenCalled = 0;
};
// The hook is a plain function pointer with no context, so what it sees is kept in this global.
TerminateRecord record;

void RecordTerminate() {
  ++record.calls;
  // Taking the box count at call time proves the box was shown before termination. A hook called
  // first would record 0 instead of 1.
  record.boxesShownWhenCalled = record.prompter->shown.size();
}

class ErrorBox : public testing::Test {
 protected:
  void SetUp() override {
    // Each test points the record at its own prompter and starts with no calls counted.
    record = {&prompter, 0, 0};
    Error::SetTerminateHook(RecordTerminate);
  }
  // Clearing the hook leaves later tests, such as the death test, with the default termination.
  void TearDown() override { Error::SetTerminateHook(nullptr); }

  ScriptedPrompter prompter;
};

TEST_F(ErrorBox, EveryMessageWordForWordInOneBoxAfterABeep) {
  struct Case {
    int code;
    const char* text;
    const char* message;
  };
  // Codes whose expected message has no room for the text pass "ignored", which shows the text is
  // then left out. Codes 16 and -1 are outside the table, but they still beep and show one box
  // with empty text.
  const Case cases[] = {
      {0, "a.vorn", "Can't open file a.vorn."},
      {1, "a.vorn", "Can't create file a.vorn."},
      {2, "b.vorn",
       "A window with the name b.vorn already exists.\rTwo windows can't have the same name"},
      {3, "/home/op/recipes/c.vorn", "/home/op/recipes/c.vorn is already open."},
      {4, "d.vorn",
       "Opening the file d.vorn will make the\rrecipe too large. A maximum of 100 is allowed."},
      {5, "ignored", "An element can start or end only one loop."},
      {6, "ignored", "Complex loops are not allowed."},
      {7, "ignored", "None of the functions U, I or Uref is in INI file.\rProgram will terminate."},
      {8, "LoadLink", "Critical error in\rLoadLink\rProgram will terminate."},
      {9, "x.ref", "Unable to load reference file x.ref."},
      {10, "Element 3",
       "Recipe is too complex for the power supply.\rPlease make it more simple.\rElement 3"},
      {11, "ignored",
       "Communication with rectifier is unstable\rprobably due to overheating.\r\rSuggestion:\r"
       "Shut off power from the rectifier and let it cool off.\r"
       "Then swith power back on and restart Kestrum."},
      {12, "Download", "Bug error in\rDownload\rTrying to proceed anyway..."},
      {13, "ignored", "Problems writing to flash memory"},
      {14, "ignored", "Could not clear rectifier"},
      {15, "2",
       "Rectifier number 2 doesn't support simultaneous voltage and current control.\r"
       "Please select either voltage or current as function for your waveforms."},
      {16, "ignored", ""},
      {-1, "ignored", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    // The prompter and call count are cleared for each case, so every case must produce exactly
    // its own beep and box.
    prompter.shown.clear();
    prompter.beeps = 0;
    record.calls = 0;

    Error::ShowError(c.code, c.text);

    EXPECT_EQ(prompter.beeps, 1);
    ASSERT_EQ(prompter.shown.size(), 1u);
    const MessageRequest& box = prompter.shown[0];
    EXPECT_EQ(box.caption, "Error");
    EXPECT_EQ(box.text, c.message);
    EXPECT_EQ(box.icon, MessageIcon::Exclamation);
    EXPECT_EQ(box.buttons, static_cast<unsigned>(mbOk));
    const bool ends = c.code == 7 || c.code == 8;
    EXPECT_EQ(record.calls, ends ? 1 : 0);
    if (ends) {
      EXPECT_EQ(record.boxesShownWhenCalled, 1u);
    }
  }
}

// Writes down what happens in order: the beep comes before the box.
class OrderPrompter final : public IPrompter {
 public:
  OrderPrompter() { Prompter::SetCurrent(this); }
  ~OrderPrompter() override { Prompter::SetCurrent(nullptr); }
  MessageButton Message(const MessageRequest&) override {
    events += "box;";
    return mbOk;
  }
  void Beep() override { events += "beep;"; }
  std::string events;
};

TEST(ErrorBoxOrder, BeepsBeforeTheBox) {
  OrderPrompter prompter;
  Error::ShowError(13);
  EXPECT_EQ(prompter.events, "beep;box;");
}

TEST(ErrorBoxDeathTest, CriticalErrorEndsTheProgramWithAFailureStatus) {
  // The threadsafe style runs the statement in a freshly started copy of the test binary, so the
  // exit cannot end the test run itself.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The predicate accepts any normal exit with a non-zero code. The pattern requires "Critical
  // error in" on standard error.
  EXPECT_EXIT(
      Error::ShowError(8, "Start"),
      [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) != 0; },
      "Critical error in");
}

}  // namespace
