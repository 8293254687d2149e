#include "Application.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace ui {

namespace {

bool requested = false;

// Leaving a loop that is not running would make the next loop end at once: only a running loop
// is told to stop.
void exitRunningLoops()
{
    if (QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(0);
}

}  // namespace

void terminateApplication()
{
    requested = true;
    if (QThread::currentThread()->loopLevel() > 0) {
        exitRunningLoops();
        return;
    }
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, exitRunningLoops, Qt::QueuedConnection);
}

bool terminationRequested()
{
    return requested;
}

void clearTerminationRequest()
{
    requested = false;
}

}  // namespace ui
