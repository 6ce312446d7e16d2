#pragma once

#include "settings/logs/ReleaseNoteTypeConfig.h"
#include "shared/ReleaseNote.h"

#include <QWidget>

class QLabel;

namespace quorbi {

// One step of the release-notes timeline: a dot in the kind's colour with its symbol and, unless
// it is the last step, a fading line below it; beside it the date and a card with the version
// and kind badges, the title, the text and the number of comments. Light or dark follows the
// program's one appearance rule.
class ReleaseNoteCard : public QWidget {
    Q_OBJECT
public:
    ReleaseNoteCard(ReleaseNote note, bool showTimeline, QWidget* parent = nullptr);

    const ReleaseNote& note() const { return m_note; }
    bool showsTimeline() const { return m_showTimeline; }
    QString dateText() const;
    QWidget* card() const { return m_card; }
    QLabel* versionBadge() const { return m_versionBadge; } // null without a version
    QWidget* kindBadge() const { return m_kindBadge; }
    QLabel* commentsLabel() const { return m_comments; } // null without comments

    // The release date, else the creation date, as a medium date in `locale` (ICU's default
    // when empty).
    static QString formattedDate(const ReleaseNote& note, const QString& locale = {});

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ReleaseNote m_note;
    bool m_showTimeline;
    ReleaseNoteTypeConfig m_config;
    QWidget* m_card = nullptr;
    QLabel* m_versionBadge = nullptr;
    QWidget* m_kindBadge = nullptr;
    QLabel* m_comments = nullptr;
};

} // namespace quorbi
