#include "app/page_work.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <utility>

namespace {
std::atomic<int> pending{0};
// The turn of the loop that wait_for_page_work() is in, ended as soon as
// the last work is done rather than at its next tick.
QEventLoop* waiting_turn = nullptr;
}  // namespace

namespace page_work_detail {
QThreadPool* pool() {
    // A pool of the pages' own, so waiting for it waits for nothing else.
    // Four threads: the work of a page just left (it runs to its end, its
    // result dropped) does not hold up the next page's.
    static QThreadPool* threads = [] {
        auto* made = new QThreadPool;
        made->setMaxThreadCount(4);
        // Work still running when the program closes ends before the
        // program's own data go.
        if (QCoreApplication* app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, made, [made] { made->waitForDone(); });
        return made;
    }();
    return threads;
}
void started() { ++pending; }
void ended() {
    if (--pending == 0 && waiting_turn) waiting_turn->quit();
}
}  // namespace page_work_detail

bool page_work_pending() { return pending.load() > 0 || page_work_detail::pool()->activeThreadCount() > 0; }

bool wait_for_page_work(int timeout_ms) {
    const QDeadlineTimer deadline(timeout_ms);
    while (page_work_pending()) {
        if (deadline.hasExpired()) return false;
        // A turn of the loop that sleeps until an event comes, the last work
        // ends or 5 ms pass, so waiting takes no processor time from the
        // work waited for.
        QEventLoop turn;
        QTimer::singleShot(5, &turn, &QEventLoop::quit);
        QEventLoop* const outer = std::exchange(waiting_turn, &turn);
        turn.exec();
        waiting_turn = outer;
        // Results are handed over by queued calls, watchers deleted later.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (pending.load() == 0) page_work_detail::pool()->waitForDone(static_cast<int>(deadline.remainingTime()));
    }
    return true;
}
