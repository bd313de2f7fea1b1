/*
 * Builds the splash window. TSplashForm is given the primary screen's size so it can work out the
 * window's width and position; three centred labels on a sky-blue panel then show the product
 * name, a loading text and the form's version text. The window is moved to where the form places
 * it.
 */
#include "app/ui/splash_form_window.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "app/kestrum_form.h"
#include "platform/ui/qt_text.h"

SplashFormWindow::SplashFormWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName("SplashForm");
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a primary screen, a 1024 by 768 area is assumed.
  const QRect area = screen != nullptr ? screen->geometry() : QRect(0, 0, 1024, 768);
  form_.FormCreate(area.width(), area.height());
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* panel = new QFrame(this);
  panel->setObjectName("BackgroundPanel");
  panel->setStyleSheet("background-color: #A6CAF0;");  // sky blue
  auto* panelLayout = new QVBoxLayout(panel);
  for (const auto& [name, text] : {std::pair{"ProgramStaticText", std::string(ProductName)},
                                   std::pair{"LoadingStaticText", std::string("Loading......")},
                                   std::pair{"VersionStaticText", form_.VersionStaticText}}) {
    auto* label = new QLabel(QtText::ToQString(text), panel);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignHCenter);
    panelLayout->addWidget(label);
  }
  layout->addWidget(panel);
  // Only the width is fixed; the height follows the labels.
  setFixedWidth(form_.Width);
  move(form_.Left, form_.Top);
}
