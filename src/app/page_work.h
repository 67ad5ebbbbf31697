#pragma once
// Work of a page that can take longer than a moment on a large portfolio
// (reading and computing every payment) runs on a worker thread, so the
// window keeps answering: the page shows its frame at once with a busy
// indicator and fills in when the result arrives. A page left before then
// is gone, and its result is dropped with it.
//
// The work gets no widget and no page pointer: it opens its own connection
// (get_connection()) and returns plain records; only `apply` runs on the
// interface thread, and only while `owner` lives.
#include <QFutureWatcher>
#include <QObject>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

namespace page_work_detail {
QThreadPool* pool();
void started();
void ended();
}  // namespace page_work_detail

// Starts `work` (a callable returning a value, copyable or movable) on the
// pages' worker threads. The work does not throw: it catches what can fail
// and returns what the page shows then (an error text, zeros).
template <class Work>
auto start_page_work(Work work) {
    return QtConcurrent::run(page_work_detail::pool(), std::move(work));
}

// Runs `apply` (a callable taking the work's value) on the interface thread
// once `future` (from start_page_work) has its value, if `owner` still lives
// and its page was not left.
// A page taken out of the page area (cleared for the next page; it is
// deleted a moment later) is left: a result that arrives for it, or for
// anything on it, is dropped, even one already handed over but not yet
// applied.
void mark_page_left(QObject* page);
bool page_left(const QObject* owner);

template <class Result, class Apply>
void watch_page_work(QObject* owner, QFuture<Result> future, Apply apply) {
    auto* watcher = new QFutureWatcher<Result>(owner);
    page_work_detail::started();
    // Counted until the watcher goes: after `apply`, or with its owner.
    QObject::connect(watcher, &QObject::destroyed, [] { page_work_detail::ended(); });
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, apply = std::move(apply)]() mutable {
        watcher->deleteLater();
        if (!watcher->future().isResultReadyAt(0)) return;  // cancelled: the program is closing
        if (page_left(watcher->parent())) return;
        Result result = watcher->future().takeResult();
        apply(std::move(result));
    });
    watcher->setFuture(std::move(future));
}

template <class Work, class Apply>
void run_page_work(QObject* owner, Work work, Apply apply) {
    watch_page_work(owner, start_page_work(std::move(work)), std::move(apply));
}

// Whether a page's work is running or its result not yet applied.
bool page_work_pending();

// Turns the event loop until no page work is pending and the worker threads
// are idle, or `timeout_ms` passed; whether everything finished. For tests,
// benchmarks and screenshots, which look at a page once its data are in.
bool wait_for_page_work(int timeout_ms = 120000);
