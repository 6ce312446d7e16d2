#include "settings/window/WebsiteURLValidation.h"

#include "platform/text/NumericText.h"
#include "settings/window/BlankTrimming.h"

#include <QRegularExpression>

#include <algorithm>

namespace quorbi {

namespace {

const QString exampleDomain = QStringLiteral("example.com");

QString emptyMessage()
{
    return QStringLiteral("Please enter a website URL");
}

QString invalidMessage()
{
    return QStringLiteral("Please enter a valid website URL (e.g., %1)").arg(exampleDomain);
}

QString noDomainMessage()
{
    return QStringLiteral("URL must contain a valid domain and extension (e.g., %1)").arg(exampleDomain);
}

// The address pattern. "(*ANY)" makes "$" match before any final line break (CR, LF, CRLF,
// VT, FF, NEL, LS, PS) and "." refuse them all, as the checks users know from other programs
// do; PCRE2 otherwise counts only LF.
const QRegularExpression& addressPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"((*ANY)^([a-zA-Z0-9]([a-zA-Z0-9-]*[a-zA-Z0-9])?\.)+[a-zA-Z]{2,}(:[0-9]+)?(/.*)?$)"));
    return pattern;
}

// A decimal number with an optional sign and ASCII digits only, from 0 to 255.
bool isOctet(const QString& text)
{
    qsizetype at = 0;
    bool negative = false;
    if (at < text.size() && (text.at(at) == QLatin1Char('+') || text.at(at) == QLatin1Char('-'))) {
        negative = text.at(at) == QLatin1Char('-');
        ++at;
    }
    if (at == text.size())
        return false;
    int value = 0;
    for (; at < text.size(); ++at) {
        const QChar c = text.at(at);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        // Past 255 the exact value no longer matters; stopping there keeps long texts from
        // overflowing.
        value = std::min(value * 10 + (c.unicode() - '0'), 1000);
    }
    if (negative)
        return value == 0;
    return value <= 255;
}

} // namespace

bool isValidIPv4Host(const QString& text)
{
    const QStringList segments = text.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    const QString address = segments.isEmpty() ? QString() : segments.first();
    const QStringList parts = address.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (parts.size() != 4)
        return false;
    for (const QString& part : parts) {
        if (!isOctet(part))
            return false;
    }
    if (segments.size() == 1)
        return true;
    if (segments.size() == 2)
        return text::isAllNumeric(segments.at(1));
    return false;
}

std::optional<QString> validateWebsiteURL(const QString& text)
{
    QString address = trimBlanksAndTabs(text);
    if (address.isEmpty())
        return emptyMessage();
    if (address.startsWith(QLatin1String("http://")))
        address.remove(0, 7);
    else if (address.startsWith(QLatin1String("https://")))
        address.remove(0, 8);
    if (address.isEmpty())
        return invalidMessage();

    if (address == QLatin1String("localhost"))
        return std::nullopt;
    if (address.startsWith(QLatin1String("localhost:"))) {
        const QString port = address.mid(10);
        if (!port.isEmpty() && text::isAllNumeric(port))
            return std::nullopt;
    }
    if (isValidIPv4Host(address))
        return std::nullopt;

    const QRegularExpression& pattern = addressPattern();
    if (!pattern.isValid())
        return QStringLiteral("Internal validation error");
    if (pattern.match(address).hasMatch())
        return std::nullopt;
    if (address.contains(QLatin1Char('.')))
        return noDomainMessage();
    return invalidMessage();
}

} // namespace quorbi
