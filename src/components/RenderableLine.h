#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace quorbi {

// One line of a collection's folded JSON as the configuration viewer lays it out. A line that
// carries an icon placeholder knows its key in the viewer's set of opened icons, the size text
// the placeholder carries and the full line of the unfolded JSON it stands for.
struct RenderableLine {
    QString text;
    bool isIconDataPlaceholder = false;
    QString iconDataKey;
    QString collapsedText;
    QString expandedText;
    QString size;

    // A placeholder's icon index and size text.
    struct Placeholder {
        qint64 index = 0;
        QString size;

        friend bool operator==(const Placeholder&, const Placeholder&) = default;
    };

    // One record per line of `collapsedJson`, split as the parser counts lines.
    static QList<RenderableLine> linesOf(const QString& collapsedJson, const QString& json, const QString& arrayKey);
    // The index and size text of the first placeholder in `line` that the folding wrote (as an
    // "iconData" value); nothing when it has none or its index is not a 64-bit decimal number
    // written in ASCII digits.
    static std::optional<Placeholder> parsePlaceholder(const QString& line);
    // The line of `json` that holds the icon value numbered `index`: the lines are counted the
    // way the folding numbered them (one per non-empty icon value), from 0. The first line of
    // `json` when there are fewer.
    static QString findIconDataLine(qint64 index, const QString& json);

    // What an icon line shows: the full line while open, else the line with its placeholder
    // replaced by "[Base64 Image Data - <size>] (click to expand)".
    QString displayText(bool expanded) const;

    friend bool operator==(const RenderableLine&, const RenderableLine&) = default;
};

} // namespace quorbi
