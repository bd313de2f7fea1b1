#pragma once

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QWidget>

#include "tests/support/event_loop.h"

// Opens menu below owner's top left as the user does (unless it is open already, as a submenu
// opened by a click on its item) and clicks item in it; false when the menu did not show or the
// item has no place in it (hidden).
inline bool ClickMenuItem(QWidget& owner, QMenu& menu, QAction& item) {
  if (!menu.isVisible())
    menu.popup(owner.mapToGlobal(QPoint(100, 30)));
  if (!RunUntil([&menu] { return menu.isVisible(); }))
    return false;
  const QRect place = menu.actionGeometry(&item);
  if (place.isEmpty() || !item.isVisible())
    return false;
  QTest::mouseClick(&menu, Qt::LeftButton, Qt::NoModifier, place.center());
  LetEventsRun();
  return true;
}
