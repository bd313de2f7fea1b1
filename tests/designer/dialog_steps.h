#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

// What a user does in a modal dialog of the designer, for offscreen tests.

// Runs act on the dialog once it shows modally and is active; a dialog still open after act is
// cancelled, so that the test goes on.
inline void WhenShown(QDialog& dialog, std::function<void()> act) {
  auto elapsed = std::make_shared<QElapsedTimer>();
  elapsed->start();
  auto step = std::make_shared<std::function<void()>>();
  *step = [&dialog, act, elapsed, step] {
    if (!dialog.isVisible() || !dialog.isActiveWindow()) {
      if (elapsed->elapsed() > 5000) {
        ADD_FAILURE() << "the dialog did not come up";
        dialog.reject();
        *step = nullptr;
        return;
      }
      if (dialog.isVisible())
        dialog.activateWindow();
      QTimer::singleShot(5, *step);
      return;
    }
    act();
    if (dialog.isVisible())
      dialog.reject();
    *step = nullptr;
  };
  QTimer::singleShot(0, *step);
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
