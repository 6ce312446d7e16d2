#pragma once

#include "shared/diagnostics/DiagnosticEntry.h"

#include <QWidget>

class QLabel;
class QToolButton;

namespace quorbi::base {
class Scheduler;
}

namespace quorbi {

// One entry of the Logs page: the level's symbol, the category badge, the time, the message
// (trimmed, selectable) and a button that copies the entry as one line. The copy confirmation
// (a green checkmark) lasts 1.5 s on the scheduler.
class LogEntryRow : public QWidget {
    Q_OBJECT
public:
    LogEntryRow(DiagnosticEntry entry, base::Scheduler& scheduler, QWidget* parent = nullptr);

    const DiagnosticEntry& entry() const { return m_entry; }
    bool showsCopiedFeedback() const { return m_copied; }
    QToolButton* copyButton() const { return m_copyButton; }
    QLabel* badge() const { return m_badge; }
    QLabel* timeLabel() const { return m_time; }
    QLabel* messageLabel() const { return m_message; }

    // "[yyyy-MM-dd HH:mm:ss] LEVEL [category] message": local time, ASCII digits, the category
    // and message exactly as stored.
    static QString copyLine(const DiagnosticEntry& entry);
    // Each word's first letter upper case, the rest lower case; a word starts at the beginning
    // and after any character that is not a letter or digit.
    static QString capitalized(const QString& text);
    static QString symbolName(DiagnosticLevel level);
    static QColor levelColor(DiagnosticLevel level);

    void copyToClipboard();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateCopyButton();

    DiagnosticEntry m_entry;
    base::Scheduler& m_scheduler;
    QLabel* m_badge = nullptr;
    QLabel* m_time = nullptr;
    QLabel* m_message = nullptr;
    QToolButton* m_copyButton = nullptr;
    bool m_copied = false;
};

} // namespace quorbi
