#pragma once

#include <QFutureWatcher>
#include <QObject>
#include <QtConcurrent>

#include <type_traits>
#include <utility>

namespace quorbi::base {

// Runs `work` on the shared thread pool and hands its result to `done` on `context`'s thread.
// When `context` is destroyed first, `done` is never called: the watcher that would call it is
// one of the context's children. (Qt 6.4's QFuture::then(context, …) asserts in that case.)
// `work` runs to its end either way, so it must not capture the context or anything it owns.
// The returned future lets an owner wait for work still running when it goes away.
template <typename Work, typename Done> auto runOnWorker(QObject* context, Work work, Done done)
{
    using Value = std::invoke_result_t<Work>;
    auto* watcher = new QFutureWatcher<Value>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, watcher, [watcher, done = std::move(done)]() mutable {
        done(watcher->result());
        watcher->deleteLater();
    });
    QFuture<Value> future = QtConcurrent::run(std::move(work));
    watcher->setFuture(future);
    return future;
}

} // namespace quorbi::base
