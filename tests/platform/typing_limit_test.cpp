#include "platform/ui/typing_limit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace {

TEST(TypingLimit, LimitsTypingButNotWhatTheProgramPutsIn) {
  QLineEdit edit;
  TypingLimit::Apply(&edit, 10);
  // Typed: ten characters and no more.
  QTest::keyClicks(&edit, "Saturated calomel");
  EXPECT_EQ(edit.text(), "Saturated ");
  // Put in by the program: whole, and acceptable as it is.
  edit.setText("Saturated calomel");
  EXPECT_EQ(edit.text(), "Saturated calomel");
  EXPECT_TRUE(edit.hasAcceptableInput());
  // Typing that lengthens the long text is refused; deleting from it, and replacing a character
  // by another, are not.
  edit.end(false);
  QTest::keyClicks(&edit, "x");
  EXPECT_EQ(edit.text(), "Saturated calomel");
  QTest::keyClick(&edit, Qt::Key_Backspace);
  EXPECT_EQ(edit.text(), "Saturated calome");
  QTest::keyClicks(&edit, "l");
  EXPECT_EQ(edit.text(), "Saturated calome");
  edit.setSelection(0, 1);
  QTest::keyClicks(&edit, "s");
  EXPECT_EQ(edit.text(), "saturated calome");
  edit.selectAll();
  QTest::keyClicks(&edit, "Ag/AgCl");
  EXPECT_EQ(edit.text(), "Ag/AgCl");
  // A paste beyond the limit is refused whole.
  QApplication::clipboard()->setText("0123456789abc");
  edit.selectAll();
  edit.paste();
  EXPECT_EQ(edit.text(), "Ag/AgCl");
}

TEST(TypingLimit, AnEditableComboBoxShowsAListedLongNameWhole) {
  QComboBox combo;
  combo.setEditable(true);
  TypingLimit::Apply(combo.lineEdit(), 10);
  combo.addItem("Saturated calomel");
  combo.setEditText("Saturated calomel");
  EXPECT_EQ(combo.currentText(), "Saturated calomel");
  combo.setEditText("");
  QTest::keyClicks(combo.lineEdit(), "Mercury sulphate");
  EXPECT_EQ(combo.currentText(), "Mercury su");
}

}  // namespace
