/*
 * Turns hand-written text recordings of a touchpad into the kernel's input_event records plus the
 * pad's geometry. loadTouchEventFixture() reads the file and hands its text to
 * parseTouchEventFixture(), which goes line by line and stops at the first bad one with a message
 * naming file and line. Tests can also build single events with touchEvent(), which shares the
 * time conversion in touchEventAt(). The error pointer must not be null; it is written only on
 * failure.
 */
#include "support/TouchEventFixture.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>

#include <libevdev/libevdev.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace quorbi::testing {

namespace {

// Fixture times are seconds since the pad's clock started; a day's worth of recording fits
// many times over, and every microsecond below the limit is exact in a double.
constexpr double maxFixtureSeconds = 1.0e9;

} // namespace

std::optional<input_event> touchEventAt(double seconds, unsigned type, unsigned code, int value)
{
    // A time that is not a number, negative or beyond any recording has no timeval; converting
    // it would be undefined.
    if (!std::isfinite(seconds) || seconds < 0.0 || seconds > maxFixtureSeconds)
        return std::nullopt;
    // Whole microseconds first, so 1.9999999 s becomes 2 s 0 µs and never 1 s 1000000 µs.
    const auto micros = static_cast<std::int64_t>(std::llround(seconds * 1e6));
    input_event event{};
    // 12.345678 s is 12345678 µs, which splits into 12 s and 345678 µs. The casts follow the field
    // types, which differ between platforms.
    event.input_event_sec = static_cast<decltype(event.input_event_sec)>(micros / 1'000'000);
    event.input_event_usec = static_cast<decltype(event.input_event_usec)>(micros % 1'000'000);
    event.type = static_cast<decltype(event.type)>(type);
    event.code = static_cast<decltype(event.code)>(code);
    event.value = value;
    return event;
}

// For times a test writes itself: a bad one marks the test failed and yields an all-zero event, so
// the caller needs no check of its own.
input_event touchEvent(double seconds, unsigned type, unsigned code, int value)
{
    if (const auto event = touchEventAt(seconds, type, code, value))
        return *event;
    ADD_FAILURE() << "no event time for " << seconds << " s";
    return input_event{};
}

namespace {

// Reads minimum:maximum, so 0:1023 gives 0 and 1023, while 5 or 0:10:20 is refused. On failure the
// outputs may already be changed; the caller then drops the whole fixture.
bool parseRange(const QString& text, int* minimum, int* maximum)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    bool okMin = false;
    bool okMax = false;
    if (parts.size() == 2) {
        *minimum = parts[0].toInt(&okMin);
        *maximum = parts[1].toInt(&okMax);
    }
    return okMin && okMax;
}

// Reads a line such as: geometry slots=5 x=0:1000 y=0:600 touch=yes. Field 0 is the keyword, so
// the loop starts at 1. Keys may come in any order, a missing key leaves its default and a
// repeated one overwrites the earlier value. An unknown key is an error, so a misspelling does not
// pass unnoticed.
bool parseGeometry(const QStringList& fields, touch::TouchpadGeometry* geometry)
{
    for (qsizetype i = 1; i < fields.size(); ++i) {
        const QString key = fields[i].section(QLatin1Char('='), 0, 0);
        const QString value = fields[i].section(QLatin1Char('='), 1);
        bool ok = true;
        if (key == QLatin1String("slots"))
            geometry->slotCount = value.toInt(&ok);
        else if (key == QLatin1String("x"))
            ok = parseRange(value, &geometry->minimumX, &geometry->maximumX);
        else if (key == QLatin1String("y"))
            ok = parseRange(value, &geometry->minimumY, &geometry->maximumY);
        else if (key == QLatin1String("touch"))
            geometry->reportsTouch = value == QLatin1String("yes");
        else
            ok = false;
        if (!ok)
            return false;
    }
    return true;
}

} // namespace

std::optional<TouchEventFixture> loadTouchEventFixture(const QString& name, QString* error)
{
    QFile file(QStringLiteral(QUORBI_FIXTURES_DIR "/touch/") + name);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        *error = file.fileName() + QStringLiteral(": ") + file.errorString();
        return std::nullopt;
    }
    return parseTouchEventFixture(QString::fromUtf8(file.readAll()), name, error);
}

std::optional<TouchEventFixture> parseTouchEventFixture(const QString& text, const QString& name, QString* error)
{
    TouchEventFixture fixture;
    bool haveGeometry = false;
    QString content = text;
    QTextStream stream(&content, QIODevice::ReadOnly);
    int lineNumber = 0;
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    while (!stream.atEnd()) {
        // Counted before blank and comment lines are skipped, so that the number in a message
        // matches the line in an editor.
        ++lineNumber;
        const QString line = stream.readLine().section(QLatin1Char('#'), 0, 0).trimmed();
        if (line.isEmpty())
            continue;
        const QStringList fields = line.split(spaces);
        const QString where = QStringLiteral("%1:%2: ").arg(name).arg(lineNumber);
        if (fields[0] == QLatin1String("geometry")) {
            if (!parseGeometry(fields, &fixture.geometry)) {
                *error = where + QStringLiteral("bad geometry");
                return std::nullopt;
            }
            haveGeometry = true;
            continue;
        }
        bool okTime = false;
        bool okValue = false;
        // An event line has exactly four fields, for example: 0.016 EV_ABS ABS_MT_POSITION_X 512,
        // which becomes 0 s 16000 µs with value 512. With any other number of fields both flags
        // stay false and the line is refused below.
        const double seconds = fields.size() == 4 ? fields[0].toDouble(&okTime) : 0.0;
        const int value = fields.size() == 4 ? fields[3].toInt(&okValue) : 0;
        // value() gives an empty string for a field that is not there, where operator[] would be
        // out of range.
        const QByteArray typeName = fields.value(1).toLatin1();
        const QByteArray codeName = fields.value(2).toLatin1();
        const int type = libevdev_event_type_from_name(typeName.constData());
        // The code is looked up within its type, so a name that belongs to another type gives -1
        // just as an unknown one does.
        const int code =
            type < 0 ? -1 : libevdev_event_code_from_name(static_cast<unsigned>(type), codeName.constData());
        // An unknown type or code arrives here as -1 cast to unsigned; the check below discards
        // such an event before it is stored.
        const std::optional<input_event> event = okTime
            ? touchEventAt(seconds, static_cast<unsigned>(type), static_cast<unsigned>(code), value)
            : std::nullopt;
        if (!event || !okValue || type < 0 || code < 0) {
            *error = where + QStringLiteral("bad event line: ") + line;
            return std::nullopt;
        }
        fixture.events.push_back(*event);
    }
    // The geometry line may stand anywhere in the text, so its absence is known only at the end. A
    // fixture with geometry and no events is accepted.
    if (!haveGeometry) {
        *error = name + QStringLiteral(": no geometry line");
        return std::nullopt;
    }
    return fixture;
}

} // namespace quorbi::testing
