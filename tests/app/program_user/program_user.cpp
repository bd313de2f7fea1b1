// A user at the real program, for the process tests: preloaded into it (LD_PRELOAD), it takes the
// steps named in KESTRUM_TEST_STEPS one after the other, each as soon as it can be taken, as a
// user would with the mouse and the keyboard. Steps are separated by ";", each a verb and its
// argument:
//   enabled NAME   waits until the action (menu item) of that object name is enabled
//   trigger NAME   the action of that object name, once it is enabled
//   force NAME     the action of that object name, also one the menus keep hidden and disabled
//   shown CLASS    waits until a window of that class shows ("NetFormWindow")
//   click TEXT     the button of that text (without its "&") in the open dialog, else in any
//                  window; the text of a box so answered goes to standard output ("box: TEXT")
//   type TEXT      the text into the line edit of the open dialog
//   select TEXT    the objects tree's item whose text begins so
//   doubleclick NAME  a double click on the visible widget of that object name ("TopPanel")
//   file PATH      waits until the file is there (the test made it)
//   say WORD       prints WORD and the monotonic clock's nanoseconds on standard output
// A step that opens a modal dialog runs the later steps inside the dialog's loop.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QTreeWidget>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct TStep {
  QString verb;
  QString argument;
};

constexpr int PollMs = 20;

std::vector<TStep>& Steps() {
  static std::vector<TStep> steps;
  return steps;
}
std::size_t next = 0;

// Every widget of the program's windows, the windows first.
QList<QWidget*> Widgets() {
  QList<QWidget*> widgets;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    widgets << window;
    widgets << window->findChildren<QWidget*>();
  }
  return widgets;
}

// The action of that name a user can reach now: while a dialog is open, only the dialog's own.
QAction* Action(const QString& name) {
  if (QWidget* dialog = QApplication::activeModalWidget())
    return dialog->findChild<QAction*>(name);
  for (QWidget* window : QApplication::topLevelWidgets())
    if (auto* action = window->findChild<QAction*>(name))
      return action;
  return nullptr;
}

QWidget* ShownWindow(const QString& className) {
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible() && QString(window->metaObject()->className()) == className)
      return window;
  return nullptr;
}

QAbstractButton* Button(const QString& text) {
  const auto find = [&text](QWidget* within) -> QAbstractButton* {
    for (auto* button : within->findChildren<QAbstractButton*>())
      if (button->isVisible() && button->isEnabled() && button->text().remove('&') == text)
        return button;
    return nullptr;
  };
  if (QWidget* dialog = QApplication::activeModalWidget())
    return find(dialog);
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible())
      if (QAbstractButton* button = find(window))
        return button;
  return nullptr;
}

QLineEdit* Edit() {
  QWidget* dialog = QApplication::activeModalWidget();
  if (dialog == nullptr)
    return nullptr;
  for (auto* edit : dialog->findChildren<QLineEdit*>())
    if (edit->isVisible())
      return edit;
  return nullptr;
}

QTreeWidgetItem* TreeItem(const QString& text, QTreeWidget*& tree) {
  for (QWidget* widget : Widgets())
    if ((tree = qobject_cast<QTreeWidget*>(widget)) != nullptr && tree->isVisible())
      for (QTreeWidgetItem* item : tree->findItems(text, Qt::MatchStartsWith | Qt::MatchRecursive))
        return item;
  return nullptr;
}

QWidget* Named(const QString& name) {
  for (QWidget* widget : Widgets())
    if (widget->objectName() == name && widget->isVisible())
      return widget;
  return nullptr;
}

// A press and a double click in the middle of the widget, as the mouse gives them; what the
// press does may free the widget.
void DoubleClick(QWidget& widget) {
  const QPointer<QWidget> guard(&widget);
  const QPointF at(widget.width() / 2.0, widget.height() / 2.0);
  const QPointF global = widget.mapToGlobal(at);
  const auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, global, Qt::LeftButton, buttons, Qt::NoModifier);
    if (guard)
      QCoreApplication::sendEvent(guard, &event);
  };
  send(QEvent::MouseButtonPress, Qt::LeftButton);
  send(QEvent::MouseButtonRelease, Qt::NoButton);
  send(QEvent::MouseButtonDblClick, Qt::LeftButton);
}

// Takes the step when it can be taken now; otherwise the next look tries again.
void Take(const TStep& step) {
  if (step.verb == "enabled" || step.verb == "trigger") {
    QAction* action = Action(step.argument);
    if (action == nullptr || !action->isEnabled())
      return;
    ++next;
    if (step.verb == "trigger")
      action->trigger();
  } else if (step.verb == "force") {
    QAction* action = Action(step.argument);
    if (action == nullptr)
      return;
    ++next;
    action->setEnabled(true);
    action->trigger();
  } else if (step.verb == "file") {
    if (!QFileInfo::exists(step.argument))
      return;
    ++next;
  } else if (step.verb == "shown") {
    if (ShownWindow(step.argument) == nullptr)
      return;
    ++next;
  } else if (step.verb == "click") {
    QAbstractButton* button = Button(step.argument);
    if (button == nullptr)
      return;
    ++next;
    if (auto* box = qobject_cast<QMessageBox*>(button->window())) {
      std::printf("box: %s\n", box->text().toUtf8().constData());
      std::fflush(stdout);
    }
    button->click();
  } else if (step.verb == "type") {
    QLineEdit* edit = Edit();
    if (edit == nullptr)
      return;
    ++next;
    edit->setText(step.argument);
  } else if (step.verb == "select") {
    QTreeWidget* tree = nullptr;
    QTreeWidgetItem* item = TreeItem(step.argument, tree);
    if (item == nullptr)
      return;
    ++next;
    tree->setCurrentItem(item);
  } else if (step.verb == "doubleclick") {
    QWidget* widget = Named(step.argument);
    if (widget == nullptr)
      return;
    ++next;
    DoubleClick(*widget);
  } else if (step.verb == "say") {
    ++next;
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    std::printf(
        "%s %lld\n", step.argument.toUtf8().constData(),
        static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
    std::fflush(stdout);
  } else {
    std::fprintf(stderr, "program user: no step %s\n", step.verb.toUtf8().constData());
    ++next;
  }
}

// Looks every PollMs for the next step; the next look is set before a step is taken, so that the
// steps go on inside the loop of a dialog the step opens.
void Poll() {
  if (next >= Steps().size())
    return;
  QTimer::singleShot(PollMs, qApp, Poll);
  Take(Steps()[next]);
}

void Start() {
  const QString steps = qEnvironmentVariable("KESTRUM_TEST_STEPS");
  for (const QString& text : steps.split(';', Qt::SkipEmptyParts)) {
    const QString trimmed = text.trimmed();
    const qsizetype blank = trimmed.indexOf(' ');
    Steps().push_back({blank < 0 ? trimmed : trimmed.left(blank),
                       blank < 0 ? QString() : trimmed.mid(blank + 1)});
  }
  QMetaObject::invokeMethod(qApp, Poll, Qt::QueuedConnection);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Start)
