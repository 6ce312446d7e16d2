/*
 * Checks when, where and to whom a NotificationCenter delivers a posted name. A post from the
 * center's own thread calls the matching observers before it returns, while a post from a worker
 * waits for the main thread's event loop. An observer lasts until its context object is destroyed
 * or its id is removed, and either takes effect at once.
 */
#include "platform/notify/NotificationCenter.h"

#include <QCoreApplication>
#include <QThread>

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <memory>

using namespace quorbi;
using namespace quorbi::notify;

TEST(NotificationCenter, DeliversSynchronouslyInRegistrationOrderToMatchingNames)
{
    NotificationCenter center;
    QObject context;
    QStringList calls;
    center.observe(QStringLiteral("com.quorbi.settingsChanged"), &context, [&] { calls << QStringLiteral("first"); });
    center.observe(QStringLiteral("com.quorbi.shortcutsChanged"), &context, [&] { calls << QStringLiteral("other"); });
    center.observe(QStringLiteral("com.quorbi.settingsChanged"), &context, [&] { calls << QStringLiteral("second"); });

    center.post(QStringLiteral("com.quorbi.settingsChanged"));
    // No event loop has run since the post, so the calls can only have come from inside it.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
}

TEST(NotificationCenter, ObserverDiesWithItsContext)
{
    NotificationCenter center;
    int calls = 0;
    auto context = std::make_unique<QObject>();
    center.observe(QStringLiteral("n"), context.get(), [&] { ++calls; });
    center.post(QStringLiteral("n"));
    context.reset();
    center.post(QStringLiteral("n"));
    EXPECT_EQ(calls, 1);
}

TEST(NotificationCenter, ObserverMayRemoveAnotherDuringDelivery)
{
    NotificationCenter center;
    QObject a;
    auto b = std::make_unique<QObject>();
    int bCalls = 0;
    // Destroying b happens in the middle of the delivery that would reach its observer next. That
    // observer must be skipped, though it was still registered when the post began.
    center.observe(QStringLiteral("n"), &a, [&] { b.reset(); });
    center.observe(QStringLiteral("n"), b.get(), [&] { ++bCalls; });
    center.post(QStringLiteral("n"));
    EXPECT_EQ(bCalls, 0);

    int aCalls = 0;
    NotificationCenter::ObserverId id = center.observe(QStringLiteral("m"), &a, [&] { ++aCalls; });
    center.removeObserver(id);
    center.post(QStringLiteral("m"));
    EXPECT_EQ(aCalls, 0);
}

TEST(NotificationCenter, PostFromAnotherThreadIsDeliveredOnTheMainThread)
{
    NotificationCenter center;
    QObject context;
    QThread* deliveredOn = nullptr;
    center.observe(QStringLiteral("n"), &context, [&] { deliveredOn = QThread::currentThread(); });
    std::unique_ptr<QThread> worker(QThread::create([&] { center.post(QStringLiteral("n")); }));
    worker->start();
    // Waiting for the worker proves that the post has returned, and it makes reading deliveredOn
    // free of a race. The main thread has handled no events meanwhile, so nothing may have been
    // delivered yet.
    worker->wait();
    EXPECT_EQ(deliveredOn, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(deliveredOn, QThread::currentThread());
}

TEST(NotificationCenter, SharedCenterBelongsToTheGuiThreadEvenWhenAWorkerAsksFirst)
{
    NotificationCenter* fromWorker = nullptr;
    std::unique_ptr<QThread> worker(QThread::create([&] { fromWorker = &NotificationCenter::shared(); }));
    worker->start();
    worker->wait();
    ASSERT_EQ(fromWorker, &NotificationCenter::shared());

    QObject context;
    int calls = 0;
    // The shared center outlives this test, so the observer hangs on a local context whose end
    // removes it. A center tied to the finished worker thread would not deliver this post
    // directly.
    NotificationCenter::shared().observe(QStringLiteral("com.quorbi.settingsChanged"), &context, [&] { ++calls; });
    NotificationCenter::shared().post(QStringLiteral("com.quorbi.settingsChanged"));
    EXPECT_EQ(calls, 1);
}
