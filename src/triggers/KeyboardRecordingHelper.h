#pragma once

#include "triggers/RecordedKeyPress.h"

#include <QObject>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

class QKeyEvent;

namespace quorbi::base {
class Scheduler;
}

namespace quorbi::triggers {

// Records one key chord inside the program's windows. While recording, an application event
// filter answers every key press (Escape swallowed; a bare key passed unless bare keys are
// allowed; Super with Q, W, H or M passed; Return passed; anything else swallowed) and hands a
// copy of the key to the processing step on the next event-loop turn, whatever the answer. An
// accepted chord is committed 0.3 s after the last accepted key press; Escape cancels.
//
// Order of application event filters: Qt asks the newest filter first. The filter is installed
// when a recording starts, so it answers before the shell's context-key monitor and the settings
// window's Ctrl+, filter, which are installed earlier: a swallowed chord never reaches them, a
// passed key (Return, a bare key, Super-Q ...) reaches them afterwards as before.
// GUI thread.
class KeyboardRecordingHelper : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds commitDelay{300};

    // `scheduler` must outlive the helper. The callbacks run on the GUI thread and may destroy
    // the helper.
    KeyboardRecordingHelper(bool allowBareKeys, base::Scheduler& scheduler,
                            std::function<void(const QString&)> onHotkeyDetected,
                            std::function<void()> onCancelled = {}, QObject* parent = nullptr);
    ~KeyboardRecordingHelper() override;

    // Forgets any earlier chord and installs the key filter.
    void startRecording();
    // Removes the key filter and drops a pending commit.
    void stopRecording();

    // The filter's answer for one key press: true to swallow it. Queues its processing.
    bool handleMonitoredEvent(const QKeyEvent& event);
    // Turns one key press into hot-key text (or cancels on Escape) and restarts the commit delay.
    void processKeyEvent(const RecordedKeyPress& press);

    bool allowBareKeys() const { return m_allowBareKeys; }
    bool isMonitoring() const { return m_monitoring; }
    std::optional<QString> detectedHotkey() const { return m_detectedHotkey; }
    std::uint64_t currentModifiers() const { return m_currentModifiers; }
    QString currentKey() const { return m_currentKey; }
    bool hasPendingCommit() const { return m_commitPending; }

signals:
    // The shown chord changed (a key press was accepted).
    void detectedHotkeyChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The answer of the press table: Escape swallowed; a bare key passed unless bare keys are
    // allowed; Super with Q, W, H or M passed; Return passed; anything else swallowed.
    bool swallows(const RecordedKeyPress& press) const;
    void commit(std::uint64_t generation);

    bool m_allowBareKeys;
    base::Scheduler& m_scheduler;
    std::function<void(const QString&)> m_onHotkeyDetected;
    std::function<void()> m_onCancelled;

    std::optional<QString> m_detectedHotkey;
    bool m_monitoring = false;
    std::uint64_t m_currentModifiers = 0;
    QString m_currentKey;
    // Restarts of the commit delay: only the latest one commits.
    std::uint64_t m_commitGeneration = 0;
    bool m_commitPending = false;
    // The press last handed over, until its processing has run: a press that is not swallowed
    // passes the filter again on its way (window, focus widget, parents) and is handed over once.
    const QEvent* m_lastEvent = nullptr;
    std::optional<RecordedKeyPress> m_lastPress;
};

} // namespace quorbi::triggers
