/*
 * Checks a typed web address, completes it with a scheme and derives a display name from it. A
 * check yields no value when the address is accepted and otherwise the message for the user.
 * Completion does not validate, so the check belongs before it; naming needs the completed form,
 * because an address without a scheme has no host for QUrl.
 */
#include "settings/WebsiteAddress.h"

#include <QRegularExpression>
#include <QUrl>

namespace quorbi {

namespace {

// Takes in every Unicode space separator, such as the no-break space, but not line breaks, which
// are control characters and must stay for the check to find.
bool isBlankOrTab(QChar c)
{
    return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
}

bool hasControlCharacter(const QString& text)
{
    // Read as whole code points, so surrogate pairs are classed correctly. The line and paragraph
    // separators have categories of their own and are therefore named by value.
    for (const char32_t scalar : text.toUcs4()) {
        const auto category = QChar::category(scalar);
        if (category == QChar::Other_Control || scalar == 0x2028 || scalar == 0x2029)
            return true;
    }
    return false;
}

bool isIPv4Host(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{1,3})\\.([0-9]{1,3})\\.([0-9]{1,3})\\.([0-9]{1,3})"
                                                           "(:[0-9]+)?$"));
    const auto match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    for (int part = 1; part <= 4; ++part) {
        if (match.captured(part).toInt() > 255)
            return false;
    }
    return true;
}

// The program's web-address check. Until the settings window's own check is here, the same
// rules in a small form: blanks, scheme, localhost, dotted IPv4, then the host pattern.
std::optional<QString> validateWebsiteAddress(const QString& text)
{
    QString rest = text.trimmed();
    if (rest.isEmpty())
        return QStringLiteral("Please enter a website URL");
    // At most one scheme is cut, and only in lower case; a second one stays in the rest and fails
    // the host pattern.
    for (const QString& scheme : {QStringLiteral("https://"), QStringLiteral("http://")}) {
        if (rest.startsWith(scheme)) {
            rest = rest.mid(scheme.size());
            break;
        }
    }
    const QString askForAddress = QStringLiteral("Please enter a valid website URL (e.g., example.com)");
    if (rest.isEmpty())
        return askForAddress;
    // These hosts are tried first because the host pattern below demands a dot and an ending of
    // letters.
    static const QRegularExpression localhost(QStringLiteral("^localhost(:[0-9]+)?$"));
    if (localhost.match(rest).hasMatch() || isIPv4Host(rest))
        return std::nullopt;
    // One or more labels, each ending in a dot and with no hyphen at either edge, then at least
    // two letters, an optional port and an optional path. So example.com:8080/a passes, while
    // -a.com and example.c do not.
    static const QRegularExpression host(
        QStringLiteral("^([a-zA-Z0-9]([a-zA-Z0-9-]*[a-zA-Z0-9])?\\.)+[a-zA-Z]{2,}(:[0-9]+)?(/.*)?$"));
    if (!host.isValid())
        return QStringLiteral("Internal validation error");
    if (host.match(rest).hasMatch())
        return std::nullopt;
    if (!rest.contains(QLatin1Char('.')))
        return askForAddress;
    return QStringLiteral("URL must contain a valid domain and extension (e.g., example.com)");
}

} // namespace

// The control test comes first because validateWebsiteAddress trims line breaks too: "example.com"
// with a trailing newline would pass there, yet completed() would keep the newline.
std::optional<QString> WebsiteAddress::check(const QString& typed)
{
    // Blanks and tabs at the ends are cut before storing; any other control character would be
    // stored and opened with the address.
    if (hasControlCharacter(trimBlanksAndTabs(typed)))
        return QStringLiteral("Please enter a valid website URL (e.g., example.com)");
    return validateWebsiteAddress(typed);
}

QString WebsiteAddress::trimBlanksAndTabs(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlankOrTab(text.at(start)))
        ++start;
    // For a text of blanks alone start has already reached end, so this loop does not run and the
    // result is empty.
    while (end > start && isBlankOrTab(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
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
        // The authority ends at whichever of the three comes first, or at the end of the text.
        for (const QChar stop : {QLatin1Char('/'), QLatin1Char('?'), QLatin1Char('#')}) {
            const qsizetype at = address.indexOf(stop, authorityStart);
            if (at >= 0 && at < authorityEnd)
                authorityEnd = at;
        }
        QString typedHost = address.mid(authorityStart, authorityEnd - authorityStart);
        // Without an @ the index is -1, so the cut starts at 0 and keeps everything.
        typedHost = typedHost.mid(typedHost.lastIndexOf(QLatin1Char('@')) + 1);
        // A bracketed IPv6 host has colons of its own, so it is not cut at the last one.
        if (!typedHost.startsWith(QLatin1Char('['))) {
            const qsizetype colon = typedHost.lastIndexOf(QLatin1Char(':'));
            if (colon >= 0)
                typedHost.truncate(colon);
        }
        // The typed form is taken only if it differs from QUrl's host in letter case alone;
        // otherwise QUrl's form stands.
        if (typedHost.compare(host, Qt::CaseInsensitive) == 0)
            host = typedHost;
    }
    if (host.startsWith(QStringLiteral("www.")))
        return host.mid(4);
    return host;
}

} // namespace quorbi
