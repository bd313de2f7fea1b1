/*
 * Checks GeneralError::Guard: a callable that returns true is passed through with no box shown,
 * and one that throws makes Guard return false after one error box through the current prompter,
 * captioned Kestrum with only an OK button.
 */
#include "app/general_error.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/support/scripted_prompter.h"

namespace {

TEST(GeneralError, AnEscapedExceptionIsShownAndHandlingGoesOn) {
  ScriptedPrompter prompter;
  EXPECT_TRUE(GeneralError::Guard([] { return true; }));
  EXPECT_TRUE(prompter.shown.empty());

  EXPECT_FALSE(GeneralError::Guard([]() -> bool { throw std::runtime_error("Port busy"); }));
  // A thrown int is not a std::exception, yet it is still caught; its box reads "Unknown error".
  EXPECT_FALSE(GeneralError::Guard([]() -> bool { throw 42; }));

  ASSERT_EQ(prompter.shown.size(), 2u);
  EXPECT_EQ(prompter.shown[0].caption, "Kestrum");
  EXPECT_EQ(prompter.shown[0].text, "Port busy");
  EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Error);
  EXPECT_EQ(prompter.shown[0].buttons, unsigned{mbOk});
  EXPECT_EQ(prompter.shown[1].text, "Unknown error");
}

}  // namespace
