/*
 * Registers a poster that queues each task into the application's event loop, and drops the task
 * when no application object exists.
 */
#include "serial/ui/main_thread_poster.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <utility>

#include "serial/com_hooks.h"

namespace MainThreadPoster {

void Install() {
  ComPortHooks::SetMainThreadPoster([](ComPortHooks::Task task) {
    if (QCoreApplication* application = QCoreApplication::instance())
      QMetaObject::invokeMethod(application, std::move(task), Qt::QueuedConnection);
  });
}

}  // namespace MainThreadPoster
