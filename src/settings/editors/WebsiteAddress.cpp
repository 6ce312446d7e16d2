#include "settings/editors/WebsiteAddress.h"

#include "settings/window/BlankTrimming.h"
#include "settings/window/WebsiteURLValidation.h"

#include <QUrl>

namespace quorbi {

namespace {

bool hasControlCharacter(const QString& text)
{
    for (const char32_t scalar : text.toUcs4()) {
        const auto category = QChar::category(scalar);
        if (category == QChar::Other_Control || scalar == 0x2028 || scalar == 0x2029)
            return true;
    }
    return false;
}

} // namespace

std::optional<QString> WebsiteAddress::check(const QString& typed)
{
    // Blanks and tabs at the ends are cut before storing; any other control character would be
    // stored and opened with the address.
    if (hasControlCharacter(trimBlanksAndTabs(typed)))
        return QStringLiteral("Please enter a valid website URL (e.g., example.com)");
    return validateWebsiteURL(typed);
}

QString WebsiteAddress::completed(const QString& typed)
{
    const QString trimmed = trimBlanksAndTabs(typed);
    if (trimmed.startsWith(QStringLiteral("http://")) || trimmed.startsWith(QStringLiteral("https://")))
        return trimmed;
    return QStringLiteral("https://") + trimmed;
}

QString WebsiteAddress::nameFromAddress(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return address;

    // QUrl gives the host in lower case; the name keeps the letters as they were typed, so the
    // host is cut from the typed text where the authority holds it.
    QString host = url.host();
    const qsizetype schemeEnd = address.indexOf(QStringLiteral("://"));
    if (schemeEnd >= 0) {
        const qsizetype authorityStart = schemeEnd + 3;
        qsizetype authorityEnd = address.size();
        for (const QChar stop : {QLatin1Char('/'), QLatin1Char('?'), QLatin1Char('#')}) {
            const qsizetype at = address.indexOf(stop, authorityStart);
            if (at >= 0 && at < authorityEnd)
                authorityEnd = at;
        }
        QString typedHost = address.mid(authorityStart, authorityEnd - authorityStart);
        typedHost = typedHost.mid(typedHost.lastIndexOf(QLatin1Char('@')) + 1);
        if (!typedHost.startsWith(QLatin1Char('['))) {
            const qsizetype colon = typedHost.lastIndexOf(QLatin1Char(':'));
            if (colon >= 0)
                typedHost.truncate(colon);
        }
        if (typedHost.compare(host, Qt::CaseInsensitive) == 0)
            host = typedHost;
    }
    if (host.startsWith(QStringLiteral("www.")))
        return host.mid(4);
    return host;
}

} // namespace quorbi
