/*
 * Converts between the text of an Exec line and its arguments. split() walks the text once,
 * character by character, with one flag for being inside quotes and another for being inside an
 * argument; quote() writes a single argument in the form split() reads back. The two must agree on
 * which characters are escaped, so a change to one needs the matching change in the other.
 */
#include "platform/workspace/ExecLine.h"

namespace quorbi::workspace {

namespace {

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n';
}

// Characters that make an argument need quotes.
bool isReserved(QChar c)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    return reserved.contains(c);
}

} // namespace

std::optional<QStringList> ExecLine::split(const QString& exec)
{
    QStringList arguments;
    QString current;
    bool inArgument = false;
    bool quoted = false;
    // An argument that consisted of nothing but field codes is dropped, not kept as "".
    bool hadFieldCodeOnly = false;

    // Ends the current argument, if there is one, and resets the state for the next. Runs of
    // blanks call it repeatedly, which adds nothing because inArgument is then false.
    auto finish = [&] {
        if (inArgument && !(hadFieldCodeOnly && current.isEmpty()))
            arguments << current;
        current.clear();
        inArgument = false;
        hadFieldCodeOnly = false;
    };

    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec.at(i);
        if (quoted) {
            if (c == u'"') {
                // A closing quote does not end the argument; only a blank or the end of the text
                // does. So --title="a b"c is one argument, --title=a bc.
                quoted = false;
            } else if (c == u'\\' && i + 1 < exec.size() && QStringView(u"\"`$\\").contains(exec.at(i + 1))) {
                // A backslash is dropped only before one of these four characters. Before any
                // other, and anywhere outside quotes, it is kept as an ordinary character.
                current += exec.at(++i);
            } else if (c == u'%' && i + 1 < exec.size() && exec.at(i + 1) == u'%') {
                current += u'%';
                ++i;
            } else {
                current += c;
            }
            continue;
        }
        if (isBlank(c)) {
            finish();
            continue;
        }
        if (!inArgument) {
            inArgument = true;
            // Assumed true until something else turns up. "%f" alone is therefore dropped, while
            // "" is kept as an empty argument because its opening quote clears the flag.
            hadFieldCodeOnly = true;
        }
        if (c == u'"') {
            quoted = true;
            hadFieldCodeOnly = false;
        } else if (c == u'%' && i + 1 < exec.size()) {
            // Advancing i consumes the code letter too, so "--file=%f" becomes "--file=". A lone
            // "%" at the very end has no letter after it and is kept by the last branch.
            const QChar code = exec.at(++i);
            if (code == u'%') {
                current += u'%';
                hadFieldCodeOnly = false;
            }
            // Every other field code is removed: we hand files and addresses over ourselves.
        } else {
            current += c;
            hadFieldCodeOnly = false;
        }
    }
    if (quoted)
        return std::nullopt;
    finish();
    if (arguments.isEmpty())
        return std::nullopt;
    return arguments;
}

QString ExecLine::quote(const QString& argument)
{
    QString escaped;
    // An empty argument has to be written as "", or split() would see nothing there.
    bool needsQuotes = argument.isEmpty();
    for (const QChar c : argument) {
        if (isReserved(c))
            needsQuotes = true;
        // These four are all reserved characters, so a backslash is added only when quotes will be
        // too. For example, a$5% becomes "a\$5%%", and split() turns that back into a$5%.
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            escaped += u'\\';
        if (c == u'%')
            escaped += u'%';
        escaped += c;
    }
    if (!needsQuotes)
        return escaped;
    return u'"' + escaped + u'"';
}

} // namespace quorbi::workspace
