#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// What a user would see wrong in a window on the screen, found from the widgets' places: a
// window not fully on the screen's available area, visible controls side by side that overlap,
// a control cut by the one that holds it or lower than its text, a control (a label, a button, a
// tool button with a caption) narrower than its text, a wrapped text whose lines do not fit its
// label, an item's text elided although there is room for it, a grid's row whose controls do not
// share their vertical centre. Each fault is one line naming the controls.
namespace LayoutChecks {

// The faults of a shown top-level window and everything visible in it.
QStringList Faults(const QWidget& window);

// Every page of every page control in the window, in turn, with its faults (each fault names
// the page); the page controls show the pages they showed before at the end. Each page's picture
// goes to the folder KESTRUM_SNAPSHOTS names, when it names one, under name and the page's
// number.
QStringList FaultsOnEveryPage(QWidget& window, const QString& name);

// A widget named for a fault: its class and name, and its parent's.
QString Name(const QWidget* widget);

}  // namespace LayoutChecks
