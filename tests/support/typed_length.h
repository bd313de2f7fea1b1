#pragma once

#include <QLineEdit>
#include <QString>
#include <QTest>

// The most characters a user can type into the edit when it is empty (300 are tried, more than
// any limit of the program); the edit's text is put back afterwards.
inline int TypedLength(QLineEdit* edit) {
  const QString kept = edit->text();
  edit->clear();
  QTest::keyClicks(edit, QString(300, 'x'));
  const auto typed = static_cast<int>(edit->text().size());
  edit->setText(kept);
  return typed;
}
