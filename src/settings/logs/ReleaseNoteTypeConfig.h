#pragma once

#include <QColor>
#include <QString>

namespace quorbi {

// How a release note's kind is drawn: its symbol, its label and its colours (text and dot in the
// kind's colour, background in it at 10 %).
struct ReleaseNoteTypeConfig {
    QString icon;
    QString label;
    QColor textColor;
    QColor backgroundColor;
    QColor dotColor;

    // "feature", "bugfix" and "improvement" in any letter case; everything else is an
    // announcement.
    static ReleaseNoteTypeConfig forType(const QString& type);
};

} // namespace quorbi
