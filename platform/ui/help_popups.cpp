#include "platform/ui/help_popups.h"

#include <QAbstractScrollArea>
#include <QContextMenuEvent>
#include <QEvent>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <QVariant>
#include <QWidget>

#include "platform/help.h"

namespace HelpPopups {
namespace {

constexpr char ContextProperty[] = "helpContext";

// Answers what's-this on one control with the help system's pop-up. Owned by the control.
class WhatsThisFilter final : public QObject {
 public:
  explicit WhatsThisFilter(QWidget* control) : QObject(control) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    const auto* control = qobject_cast<const QWidget*>(watched);
    const std::uint32_t context = HelpContext(control);
    if (context == 0)
      return false;
    if (event->type() == QEvent::QueryWhatsThis) {
      event->accept();
      return true;
    }
    if (event->type() == QEvent::WhatsThis) {
      ShowPopup(context, static_cast<QHelpEvent*>(event)->globalPos());
      return true;
    }
    return false;
  }
};

// The control a right click on widget is meant for: a scroll area's viewport stands for its
// area (the text of a memo is its viewport).
QWidget* ControlOf(QWidget* widget) {
  if (auto* area = qobject_cast<QAbstractScrollArea*>(widget->parentWidget());
      area != nullptr && area->viewport() == widget)
    return area;
  return widget;
}

// The editing items of an edit the user may change or copy from; a new empty menu for any
// other control, and for an edit that is greyed (its items would still paste into it).
QMenu* MenuFor(QWidget* control) {
  if (control->isEnabled()) {
    if (auto* edit = qobject_cast<QLineEdit*>(control))
      return edit->createStandardContextMenu();
    if (auto* edit = qobject_cast<QPlainTextEdit*>(control))
      return edit->createStandardContextMenu();
    if (auto* edit = qobject_cast<QTextEdit*>(control))
      return edit->createStandardContextMenu();
  }
  return new QMenu(control);
}

// Answers a right click on the controls of one window with the menu holding "What's This".
// Owned by the window; watches the window and each of its controls.
class WhatsThisMenuFilter final : public QObject {
 public:
  explicit WhatsThisMenuFilter(QWidget* window) : QObject(window) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ContextMenu)
      return false;
    const auto* request = static_cast<QContextMenuEvent*>(event);
    QWidget* control = ControlOf(static_cast<QWidget*>(watched));
    const std::uint32_t context = NearestHelpContext(control);
    const QPoint at = request->globalPos();

    QMenu* menu = MenuFor(control);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (!menu->isEmpty())
      menu->addSeparator();
    QAction* whatsThis = menu->addAction(QObject::tr("What's This"));
    whatsThis->setEnabled(context != 0);
    QObject::connect(whatsThis, &QAction::triggered, menu,
                     [context, at] { ShowPopup(context, at); });
    menu->popup(at);
    event->accept();
    return true;
  }
};

}  // namespace

void SetHelpContext(QWidget* control, std::uint32_t context) {
  if (control == nullptr)
    return;
  // The first context given to a control installs its filter.
  if (!control->property(ContextProperty).isValid())
    control->installEventFilter(new WhatsThisFilter(control));
  control->setProperty(ContextProperty, QVariant::fromValue<quint32>(context));
}

std::uint32_t HelpContext(const QWidget* control) {
  return control ? control->property(ContextProperty).value<quint32>() : 0;
}

std::uint32_t NearestHelpContext(const QWidget* control) {
  for (const QWidget* holder = control; holder != nullptr; holder = holder->parentWidget()) {
    if (const std::uint32_t context = HelpContext(holder))
      return context;
    if (holder->isWindow())
      break;
  }
  return 0;
}

void ShowPopup(std::uint32_t context, const QPoint& at) {
  const std::filesystem::path file = Help::ApplicationHelpFile();
  const auto position = (static_cast<std::uintptr_t>(at.x()) & 0xFFFFu) |
                        ((static_cast<std::uintptr_t>(at.y()) & 0xFFFFu) << 16);
  Help::Request(file, Help::SetPopupPos, position);
  Help::Request(file, Help::ContextPopup, context);
}

void GiveWhatsThisMenus(QWidget* window) {
  auto* filter = new WhatsThisMenuFilter(window);
  window->installEventFilter(filter);
  for (QWidget* control : window->findChildren<QWidget*>()) {
    // Pop-ups of the window's own (a combo box's list) and scroll bars keep what they do.
    if (control->isWindow() || qobject_cast<QScrollBar*>(control) != nullptr)
      continue;
    control->installEventFilter(filter);
  }
}

}  // namespace HelpPopups
