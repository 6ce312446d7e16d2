#include "services/LogScrubber.h"

#include <QRegularExpression>

namespace quorbi {

namespace {

const QRegularExpression& userInfo()
{
    // scheme://user[:password]@ — the user info ends at the first "@" before the host.
    static const QRegularExpression pattern(QStringLiteral(R"(\b([A-Za-z][A-Za-z0-9+.\-]*://)[^\s/?#@]+@)"));
    return pattern;
}

const QRegularExpression& queryParameter()
{
    static const QRegularExpression pattern(QStringLiteral(R"(([?&;])([^=&;#\s]+)=([^&;#\s]*))"));
    return pattern;
}

// A parameter name speaks of a secret when one of its parts (split at "_", "-", "." and
// brackets) is a secret word, or ends in one of the unmistakable ones ("accessToken").
bool isSecretName(const QString& name)
{
    static const QStringList words{"pass",   "password", "passwd",    "pwd",           "token",      "key",
                                   "apikey", "secret",   "auth",      "authorization", "session",    "sessionid",
                                   "sid",    "sig",      "signature", "credential",    "credentials"};
    static const QStringList endings{"token", "secret", "password", "passwd", "apikey"};
    static const QRegularExpression separators(QStringLiteral(R"([_\-.\[\]]+)"));
    const QStringList parts = name.toLower().split(separators, Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        if (words.contains(part))
            return true;
        for (const QString& ending : endings) {
            if (part.endsWith(ending))
                return true;
        }
    }
    return false;
}

const QRegularExpression& authorizationValue()
{
    // "Authorization: Basic abc", "authorization=abc": the scheme word stays, the value goes.
    static const QRegularExpression pattern(
        QStringLiteral(R"(\b(authorization"?\s*[:=]\s*"?)(?:(bearer|basic|digest|token)\s+)?[^\s",;]+)"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

const QRegularExpression& bearerValue()
{
    static const QRegularExpression pattern(QStringLiteral(R"(\b(bearer)\s+(?!\[redacted\])[A-Za-z0-9._~+/=\-]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

} // namespace

QString LogScrubber::scrub(const QString& message)
{
    QString text = message;
    text.replace(userInfo(), QStringLiteral("\\1") + redacted + QStringLiteral("@"));
    QString withoutParameters;
    qsizetype copied = 0;
    auto parameters = queryParameter().globalMatch(text);
    while (parameters.hasNext()) {
        const QRegularExpressionMatch match = parameters.next();
        if (!isSecretName(match.captured(2)) || match.capturedLength(3) == 0)
            continue;
        withoutParameters += QStringView(text).mid(copied, match.capturedStart(3) - copied);
        withoutParameters += redacted;
        copied = match.capturedEnd(3);
    }
    withoutParameters += QStringView(text).mid(copied);
    text = withoutParameters;

    // The scheme word is optional, so the replacement is built per match.
    QString result;
    qsizetype last = 0;
    auto matches = authorizationValue().globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        result += QStringView(text).mid(last, match.capturedStart() - last);
        result += match.captured(1);
        if (match.hasCaptured(2) && !match.captured(2).isEmpty())
            result += match.captured(2) + u' ';
        result += redacted;
        last = match.capturedEnd();
    }
    result += QStringView(text).mid(last);

    result.replace(bearerValue(), QStringLiteral("\\1 ") + redacted);
    return result;
}

} // namespace quorbi
