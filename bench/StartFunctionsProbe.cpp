// Lists the program's own functions that a start and a show and hide run, for the linker to lay
// them out together. A page of code the program touches maps its neighbours with it (the kernel
// maps a file's pages around a fault), so code run at start spread over the whole binary keeps
// most of it resident at rest; laid side by side it keeps only what it spans.
//
// The program runs under callgrind, in a session as a user has it (openbox, a session bus with a
// tray watcher) on $QUORBI_TEST_DISPLAY: a first start in an empty home, then a later one in the same home.
// Functions of a later start come first, then those only a first start runs, so a later start
// touches the front of the list only.
//
// Usage: bench/desktop-session BUILD_DIR --run BUILD_DIR/bench/start_functions_probe OUTPUT
#include "support/ProgramSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

// Under callgrind the program runs some fifty times slower than natively.
constexpr int startGuardMs = 240000;
constexpr int stepGuardMs = 60000;
constexpr int settleMs = 10000;

void pumpFor(int ms)
{
    ProgramSession::pumpUntil([] { return false; }, ms);
}

// The functions of `program` a callgrind output holds. Names are stored once with a number and
// then referred to by the number alone, in object (ob=, cob=) and function (fn=, cfn=) lines.
std::optional<QSet<QString>> functionsIn(const QString& file, const QString& program)
{
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    static const QRegularExpression named(QStringLiteral("^(c?ob|c?fn)=\\((\\d+)\\)(?: (.*))?$"));
    static const QRegularExpression recursionDepth(QStringLiteral("'\\d+$"));
    QHash<QString, QString> objects;
    QHash<QString, QString> functions;
    QString object;
    QSet<QString> found;
    QTextStream lines(&input);
    QString line;
    while (lines.readLineInto(&line)) {
        const QRegularExpressionMatch match = named.match(line);
        if (!match.hasMatch())
            continue;
        const QString kind = match.captured(1);
        const QString id = match.captured(2);
        const QString name = match.captured(3);
        auto& names = kind.endsWith(QStringLiteral("ob")) ? objects : functions;
        if (!name.isEmpty())
            names.insert(id, name);
        if (kind == QStringLiteral("ob"))
            object = objects.value(id);
        else if (kind == QStringLiteral("fn") && object == program) {
            // Callgrind marks a recursion's depth with a quote; unnamed code has only an address,
            // and what runs before main a name of callgrind's own.
            QString function = functions.value(id);
            function.remove(recursionDepth);
            if (!function.isEmpty() && !function.startsWith(QStringLiteral("0x")) && !function.contains(u' '))
                found.insert(function);
        }
    }
    return found;
}

// One start under callgrind: until the tray item registered and the launch ring showed, then
// hidden with Escape, shown with the hot key and hidden again; the program then ends.
QString runOnce(ProgramSession& session, int index)
{
    session.watcher().clear();
    session.launch();
    const qint64 pid = session.programPid(index);
    if (!ProgramSession::pumpUntil(
            [&] { return !session.watcher().registrations().empty() && session.ringPanel(pid).has_value(); },
            startGuardMs))
        return QStringLiteral("the program did not register its tray item and show its ring");
    pumpFor(settleMs);
    for (const auto& [keys, shown] :
         {std::pair{"Escape", false}, std::pair{"alt+space", true}, std::pair{"Escape", false}}) {
        if (!session.xdotool({QStringLiteral("key"), QString::fromLatin1(keys)}))
            return QStringLiteral("xdotool failed");
        if (!ProgramSession::pumpUntil([&] { return session.ringPanel(pid).has_value() == shown; }, stepGuardMs))
            return QStringLiteral("the ring did not %1 after %2")
                .arg(shown ? u"show" : u"hide", QLatin1StringView(keys));
        pumpFor(settleMs);
    }
    int status = 0;
    if (!session.terminate(index, &status))
        return QStringLiteral("the program did not end");
    return {};
}

QStringList sorted(const QSet<QString>& names)
{
    QStringList list(names.begin(), names.end());
    std::sort(list.begin(), list.end());
    return list;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: start_functions_probe OUTPUT\n");
        return 2;
    }
    const QByteArray display = qgetenv("QUORBI_TEST_DISPLAY");
    const QString program = QDir(QStringLiteral(QUORBI_PROGRAM)).canonicalPath();
    QTemporaryDir work;
    if (display.isEmpty() || !work.isValid() || program.isEmpty()) {
        std::fprintf(stderr, "start_functions_probe: needs QUORBI_TEST_DISPLAY and the built program\n");
        return 1;
    }
    // The session starts the program by path: a script that starts it under callgrind.
    const QString wrapper = work.filePath(QStringLiteral("quorbi-under-callgrind"));
    {
        QFile script(wrapper);
        if (!script.open(QIODevice::WriteOnly))
            return 1;
        script.write(QStringLiteral("#!/bin/sh\nexec valgrind --tool=callgrind --demangle=no "
                                    "--callgrind-out-file='%1/run-%p.out' '%2' \"$@\"\n")
                         .arg(work.path(), program)
                         .toUtf8());
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    }

    // A first start in a new home, then a later one in the same home.
    ProgramSession session(display, wrapper);
    QString problem = session.prepare();
    if (problem.isEmpty())
        problem = session.startWindowManager();
    QSet<QString> runs[2];
    for (int index = 0; index < 2 && problem.isEmpty(); ++index) {
        const QStringList before = QDir(work.path()).entryList({QStringLiteral("run-*.out")});
        problem = runOnce(session, index);
        if (!problem.isEmpty())
            break;
        QStringList made = QDir(work.path()).entryList({QStringLiteral("run-*.out")});
        made.removeIf([&](const QString& name) { return before.contains(name); });
        const std::optional<QSet<QString>> functions =
            made.size() == 1 ? functionsIn(work.filePath(made.front()), program) : std::nullopt;
        if (!functions || functions->isEmpty())
            problem = QStringLiteral("callgrind's output names no function of %1").arg(program);
        else
            runs[index] = *functions;
    }
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "start_functions_probe: %s\n", qPrintable(problem));
        return 1;
    }
    const QSet<QString>& first = runs[0];
    const QSet<QString>& later = runs[1];

    QFile output(QString::fromLocal8Bit(argv[1]));
    if (!output.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate))
        return 1;
    QTextStream out(&output);
    for (const QString& name : sorted(later))
        out << name << '\n';
    for (const QString& name : sorted(first - later))
        out << name << '\n';
    std::printf("%lld functions of a later start, %lld more of a first start\n", qlonglong(later.size()),
                qlonglong((first - later).size()));
    return 0;
}
