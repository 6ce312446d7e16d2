/*
 * Turns a text recording of a touchpad into its geometry and a list of kernel input events for
 * tests to replay. loadTouchEventFixture reads the file line by line: geometry lines fill in the
 * pad's ranges, and other lines that are not blank become events through touchEvent, their type
 * and code names looked up by libevdev. The first bad line ends the load with an empty result and
 * a message giving the file name and line number.
 */
#include "TouchEventFixture.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>

#include <libevdev/libevdev.h>

#include <cmath>

namespace quorbi::testing {

// Splits the time into the two fields the kernel uses: 200.04 becomes 200 seconds and 40000
// microseconds. The fraction is rounded, not cut, because 200.04 has no exact binary form. The
// casts follow the field types, which differ between platforms.
input_event touchEvent(double seconds, unsigned type, unsigned code, int value)
{
    input_event event{};
    const double whole = std::floor(seconds);
    event.input_event_sec = static_cast<decltype(event.input_event_sec)>(whole);
    event.input_event_usec = static_cast<decltype(event.input_event_usec)>(std::lround((seconds - whole) * 1e6));
    event.type = static_cast<decltype(event.type)>(type);
    event.code = static_cast<decltype(event.code)>(code);
    event.value = value;
    return event;
}

namespace {

// Reads "0:1000" as 0 and 1000. Without exactly one colon both flags stay false and the outputs
// are left alone.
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

// Takes key=value fields in any order. A key that is left out keeps its earlier value, an unknown
// key fails the line, and touch is true for "yes" alone.
bool parseGeometry(const QStringList& fields, TouchpadGeometry* geometry)
{
    // Field 0 is the word "geometry" itself.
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
    TouchEventFixture fixture;
    bool haveGeometry = false;
    QTextStream stream(&file);
    int lineNumber = 0;
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    while (!stream.atEnd()) {
        ++lineNumber;
        // Cuts off a trailing # comment. The line was counted beforehand, so blank and comment
        // lines still keep error positions right.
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
        // An event line has exactly four fields: time, type, code, value. With another count the
        // flags stay false, and fields.value() below gives an empty string where indexing would
        // run past the end.
        const double seconds = fields.size() == 4 ? fields[0].toDouble(&okTime) : 0.0;
        const int value = fields.size() == 4 ? fields[3].toInt(&okValue) : 0;
        const QByteArray typeName = fields.value(1).toLatin1();
        const QByteArray codeName = fields.value(2).toLatin1();
        const int type = libevdev_event_type_from_name(typeName.constData());
        // Codes are looked up within a type, so an unknown type skips the lookup.
        const int code = type < 0 ? -1 : libevdev_event_code_from_name(static_cast<unsigned>(type), codeName.constData());
        if (!okTime || !okValue || type < 0 || code < 0) {
            *error = where + QStringLiteral("bad event line: ") + line;
            return std::nullopt;
        }
        fixture.events.push_back(touchEvent(seconds, static_cast<unsigned>(type), static_cast<unsigned>(code), value));
    }
    // Events alone are not enough: without the ranges their positions cannot be scaled.
    if (!haveGeometry) {
        *error = name + QStringLiteral(": no geometry line");
        return std::nullopt;
    }
    return fixture;
}

} // namespace quorbi::testing
