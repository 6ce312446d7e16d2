/*
 * Maps a release note's type string to the symbol, label and colours it is drawn with, from a
 * fixed table where one colour serves as text, dot and, thinned, background.
 */
#include "settings/logs/ReleaseNoteTypeConfig.h"

namespace quorbi {

namespace {

ReleaseNoteTypeConfig make(const char* icon, const char* label, float red, float green, float blue)
{
    const QColor color = QColor::fromRgbF(red, green, blue);
    QColor background = color;
    background.setAlphaF(0.1f);
    return {QString::fromLatin1(icon), QString::fromLatin1(label), color, background, color};
}

} // namespace

ReleaseNoteTypeConfig ReleaseNoteTypeConfig::forType(const QString& type)
{
    // Lower-casing first lets "BugFix" match "bugfix"; an empty or unknown type matches no branch
    // and reaches the last return.
    const QString key = type.toLower();
    if (key == QLatin1String("feature")) {
        return make("shippingbox.fill", "Feature", 0.0f, 0.478f, 1.0f);
    }
    if (key == QLatin1String("bugfix")) {
        return make("ladybug.fill", "Bug Fix", 0.929f, 0.0f, 0.0f);
    }
    if (key == QLatin1String("improvement")) {
        return make("bolt.fill", "Improvement", 0.0f, 0.667f, 0.267f);
    }
    return make("megaphone.fill", "Announcement", 0.608f, 0.349f, 0.714f);
}

} // namespace quorbi
