/*
 * Sends work through base::runOnWorker and checks where things run: the work on another thread,
 * the callback with its result on the calling thread. A second case destroys the context object
 * while the work is still held back, then expects no callback at all.
 */
#include "base/WorkerTask.h"

#include <QCoreApplication>
#include <QThread>
#include <QtTest/QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <optional>

using namespace quorbi;

namespace {

TEST(WorkerTask, HandsTheResultToTheContextsThread)
{
    QObject context;
    std::optional<int> result;
    QThread* deliveredOn = nullptr;
    QThread* workedOn = nullptr;
    base::runOnWorker(
        &context,
        [&workedOn] {
            workedOn = QThread::currentThread();
            return 42;
        },
        [&](int value) {
            result = value;
            deliveredOn = QThread::currentThread();
        });
    // qWaitFor spins this thread's event loop, which a result queued from the worker needs to
    // arrive; asserting here also guards the dereference below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return result.has_value(); }));
    EXPECT_EQ(*result, 42);
    EXPECT_EQ(deliveredOn, QThread::currentThread());
    EXPECT_NE(workedOn, QThread::currentThread());
}

TEST(WorkerTask, AContextDestroyedWhileTheWorkRunsIsNeverCalled)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> finished;
    std::future<void> workDone = finished.get_future();
    bool called = false;

    auto context = std::make_unique<QObject>();
    base::runOnWorker(
        context.get(),
        [released, &finished] {
            // Blocks the work until context.reset() has run, so its result surely comes too late.
            released.wait();
            finished.set_value();
            return 1;
        },
        [&called](int) { called = true; });
    context.reset();
    release.set_value();
    workDone.wait();
    // Let any queued delivery run; there must be none.
    QCoreApplication::sendPostedEvents();
    QTest::qWait(0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
}

} // namespace
