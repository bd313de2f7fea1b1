#include "platform/ui/help_popups.h"

#include <QEvent>
#include <QHelpEvent>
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
      const QPoint at = static_cast<QHelpEvent*>(event)->globalPos();
      const std::filesystem::path file = Help::ApplicationHelpFile();
      const auto position = (static_cast<std::uintptr_t>(at.x()) & 0xFFFFu) |
                            ((static_cast<std::uintptr_t>(at.y()) & 0xFFFFu) << 16);
      Help::Request(file, Help::SetPopupPos, position);
      Help::Request(file, Help::ContextPopup, context);
      return true;
    }
    return false;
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

}  // namespace HelpPopups
