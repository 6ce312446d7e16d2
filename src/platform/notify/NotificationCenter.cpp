/*
 * Keeps a list of named callbacks and runs the matching ones when a name is posted. A post from
 * the thread the center lives on is delivered at once, and one from another thread is queued to
 * that thread's event loop. The list has no lock, so observers must be added and removed on the
 * center's own thread.
 */
#include "platform/notify/NotificationCenter.h"

#include <QCoreApplication>
#include <QThread>

#include <algorithm>

namespace quorbi::notify {

NotificationCenter::NotificationCenter(QObject* parent)
    : QObject(parent)
{
}

NotificationCenter& NotificationCenter::shared()
{
    // Lives as long as the process and belongs to the GUI thread whoever asks first, so that
    // posts from the GUI thread are always delivered synchronously.
    static NotificationCenter* center = [] {
        auto* created = new NotificationCenter;
        // Without an application object the center stays on the thread that created it.
        if (QCoreApplication* app = QCoreApplication::instance())
            created->moveToThread(app->thread());
        return created;
    }();
    return *center;
}

NotificationCenter::ObserverId NotificationCenter::observe(const QString& name, QObject* context,
                                                           std::function<void()> callback)
{
    // 0 signals a refused registration. Real ids start at 1 and are not reused after removal.
    if (!context || !callback)
        return 0;
    const ObserverId id = m_nextId++;
    m_observers.push_back(Observer{id, name, context, std::move(callback)});
    return id;
}

void NotificationCenter::removeObserver(ObserverId id)
{
    std::erase_if(m_observers, [id](const Observer& o) { return o.id == id; });
}

void NotificationCenter::removeObservers(QObject* context)
{
    std::erase_if(m_observers, [context](const Observer& o) { return o.context == context; });
}

void NotificationCenter::post(const QString& name)
{
    if (QThread::currentThread() != thread()) {
        // The lambda holds its own copy of the name, since the caller's string may be gone when it
        // runs.
        QMetaObject::invokeMethod(
            this, [this, name] { deliver(name); }, Qt::QueuedConnection);
        return;
    }
    deliver(name);
}

void NotificationCenter::deliver(const QString& name)
{
    prune();
    // Observers may add or remove observers while being called: work from ids, not iterators.
    std::vector<ObserverId> ids;
    for (const Observer& o : m_observers) {
        if (o.name == name)
            ids.push_back(o.id);
    }
    for (ObserverId id : ids) {
        // Looked up again for each call, so an observer removed by an earlier callback is skipped.
        // One added during the round waits for the next post.
        auto it = std::find_if(m_observers.begin(), m_observers.end(), [id](const Observer& o) { return o.id == id; });
        if (it == m_observers.end() || !it->context)
            continue;
        // Copied because the callback may remove itself or add observers, which could destroy the
        // stored function while it runs.
        const std::function<void()> callback = it->callback;
        callback();
    }
}

void NotificationCenter::prune()
{
    std::erase_if(m_observers, [](const Observer& o) { return o.context.isNull(); });
}

} // namespace quorbi::notify
