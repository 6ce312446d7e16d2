#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

namespace quorbi::notify {

// String-named, payload-free notifications inside the process. Posting on the GUI thread runs
// every observer of that name before post() returns, in the order they were added; posting from
// another thread hands the post to the GUI thread. An observer lives as long as its context
// object: once the context is destroyed its callback is never called again.
class NotificationCenter : public QObject {
    Q_OBJECT
public:
    using ObserverId = std::uint64_t;

    explicit NotificationCenter(QObject* parent = nullptr);

    static NotificationCenter& shared();

    ObserverId observe(const QString& name, QObject* context, std::function<void()> callback);
    void removeObserver(ObserverId id);
    void removeObservers(QObject* context);

    void post(const QString& name);

private:
    struct Observer {
        ObserverId id;
        QString name;
        QPointer<QObject> context;
        std::function<void()> callback;
    };

    void deliver(const QString& name);
    void prune();

    std::vector<Observer> m_observers;
    ObserverId m_nextId = 1;
};

} // namespace quorbi::notify
