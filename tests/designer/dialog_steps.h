#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <functional>

#include "tests/support/event_loop.h"

// What a user does in a modal dialog of the designer, for offscreen tests.

// Runs act on the dialog once it shows modally and is active (so that focus and default
// buttons are as the user finds them); a dialog still open after act is cancelled, so that the
// test goes on.
inline void WhenActive(QDialog& dialog, std::function<void()> act) {
  WhenShown(dialog, [&dialog, act] {
    dialog.activateWindow();
    EXPECT_TRUE(RunUntil([&dialog] { return dialog.isActiveWindow(); })) << "not active";
    act();
    if (dialog.isVisible())
      dialog.reject();
  });
}

// Replaces an edit's text as typing does.
inline void TypeInto(QLineEdit* edit, const char* text) {
  edit->setFocus();
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  QTest::keyClicks(edit, text);
}

// Clicks a radio button or check box on its caption, where a user does.
inline void ClickButton(QAbstractButton* button) {
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}
