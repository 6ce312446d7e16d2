#pragma once

#include <QObject>

class QSocketNotifier;

namespace quorbi {

class AlertPresenting;

// Brings SIGTERM and SIGINT into the event loop: the C handler only writes the signal's number
// to a pipe, and a QSocketNotifier on its other end acts on it in the GUI thread. By default a
// signal quits the event loop (so the program stops the orderly way, closing the store); while
// start-up shows its alerts it answers them as declined instead, leaving the store untouched.
// One per process.
class SignalHandler : public QObject {
    Q_OBJECT

public:
    explicit SignalHandler(QObject* parent = nullptr);
    // Puts the signals' previous handlers back.
    ~SignalHandler() override;

    // Whether the handlers and the pipe are in place.
    bool isActive() const { return m_notifier != nullptr; }

    // While set, a signal declines `alerts` instead of quitting; null to quit again.
    void setAlertsToDecline(AlertPresenting* alerts) { m_alertsToDecline = alerts; }

signals:
    void terminationRequested(int signalNumber);

private:
    void readSignal();

    QSocketNotifier* m_notifier = nullptr;
    AlertPresenting* m_alertsToDecline = nullptr;
};

} // namespace quorbi
