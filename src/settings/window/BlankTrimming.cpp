#include "settings/window/BlankTrimming.h"

namespace quorbi {

namespace {

bool isBlankOrTab(QChar c)
{
    // Every space separator lies in the Basic Multilingual Plane, so UTF-16 units suffice.
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

} // namespace

QString trimBlanksAndTabs(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlankOrTab(text.at(begin)))
        ++begin;
    while (end > begin && isBlankOrTab(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

} // namespace quorbi
