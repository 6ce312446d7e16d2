#include "components/RenderableLine.h"

#include "components/ConfigDocumentParser.h"

#include <QRegularExpression>

namespace quorbi {

QList<RenderableLine> RenderableLine::linesOf(const QString& collapsedJson, const QString& json,
                                              const QString& arrayKey)
{
    QList<RenderableLine> lines;
    for (const QString& text : ConfigDocumentParser::splitLines(collapsedJson)) {
        RenderableLine line;
        line.text = text;
        line.collapsedText = text;
        if (const std::optional<Placeholder> placeholder = parsePlaceholder(text)) {
            line.isIconDataPlaceholder = true;
            line.iconDataKey = arrayKey + QLatin1Char('_') + QString::number(placeholder->index);
            line.expandedText = findIconDataLine(placeholder->index, json);
            line.size = placeholder->size;
        } else {
            line.expandedText = text;
        }
        lines << line;
    }
    return lines;
}

std::optional<RenderableLine::Placeholder> RenderableLine::parsePlaceholder(const QString& line)
{
    // Only a placeholder the folding wrote counts: the whole quoted value of an "iconData" key
    // written with no blank before its colon. The JSON writer puts a blank there and escapes
    // every quote inside a text, so a site's own text that merely looks like a placeholder
    // never takes this form. Word and digit classes as Unicode defines them; the index is then
    // held to ASCII digits.
    static const QRegularExpression expression(
        QStringLiteral(R"("iconData": "\{\{COLLAPSED_ICON_DATA_\w+_(\d+)_([^}]+)\}\}")"),
        QRegularExpression::UseUnicodePropertiesOption);
    if (!expression.isValid())
        return std::nullopt;
    const QRegularExpressionMatch match = expression.match(line);
    if (!match.hasMatch() || match.lastCapturedIndex() < 2)
        return std::nullopt;
    const QString indexText = match.captured(1);
    if (indexText.isEmpty())
        return std::nullopt;
    for (QChar c : indexText) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    const qint64 index = indexText.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return Placeholder{index, match.captured(2)};
}

QString RenderableLine::findIconDataLine(qint64 index, const QString& json)
{
    // Counted by the expression that numbered the placeholders, so an empty icon value, which
    // the folding left alone, does not shift the lines of the icons after it.
    const QStringList lines = ConfigDocumentParser::splitLines(json);
    qint64 count = 0;
    for (const QString& line : lines) {
        if (!ConfigDocumentParser::iconDataExpression().match(line).hasMatch())
            continue;
        if (count == index)
            return line;
        ++count;
    }
    return lines.isEmpty() ? QString() : lines.first();
}

QString RenderableLine::displayText(bool expanded) const
{
    if (expanded)
        return expandedText;
    static const QRegularExpression expression(QStringLiteral(R"(\{\{COLLAPSED_ICON_DATA_[^}]+\}\})"));
    if (!expression.isValid())
        return collapsedText;
    // Put together by hand: the size text is inserted as it is, never read as a back-reference.
    const QString replacement = QStringLiteral("[Base64 Image Data - ") + size + QStringLiteral("] (click to expand)");
    QString shown;
    qsizetype copiedUpTo = 0;
    QRegularExpressionMatchIterator matches = expression.globalMatch(collapsedText);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        shown += QStringView(collapsedText).mid(copiedUpTo, match.capturedStart(0) - copiedUpTo);
        shown += replacement;
        copiedUpTo = match.capturedEnd(0);
    }
    shown += QStringView(collapsedText).mid(copiedUpTo);
    return shown;
}

} // namespace quorbi
