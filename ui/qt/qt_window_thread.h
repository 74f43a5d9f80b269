// Posting work to the window's thread through Qt's event queue.
#pragma once

#include <QCoreApplication>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include "ui/window_ports.h"

namespace trevallo::ui::qt {

class QtWindowThread : public WindowThread {
public:
  // Tasks run on the thread of `context` and are dropped once it is gone.
  explicit QtWindowThread(QObject *context) : context_(context) {}
  void Post(std::function<void()> task) override {
    QMetaObject::invokeMethod(context_, std::move(task), Qt::QueuedConnection);
  }

private:
  QObject *context_;
};

} // namespace trevallo::ui::qt
