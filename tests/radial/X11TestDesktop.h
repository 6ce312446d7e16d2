#pragma once

// The test X server as the X11 tests drive it: X clients run on its display, the pointer and keys
// driven with xdotool, waits that keep the toolkit and the connection turning, and what the
// screen shows. The connection stays the test's own.
#include <QByteArray>
#include <QColor>
#include <QPoint>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <chrono>
#include <cstdint>
#include <functional>

namespace quorbi::x11 {
class RawInputSource;
class XConnection;
} // namespace quorbi::x11

class X11TestDesktop {
public:
    X11TestDesktop() = default;
    // waitLimit only guards pumpUntil against waiting forever.
    X11TestDesktop(QByteArray display, quorbi::x11::XConnection* connection, std::chrono::milliseconds waitLimit);

    const QByteArray& display() const { return m_display; }

    // The test's environment with DISPLAY set to the test server.
    QProcessEnvironment environment() const;
    // Runs an X client to its end and gives its output.
    QString run(const QString& program, const QStringList& arguments) const;
    void xdotool(const QStringList& arguments) const { run(QStringLiteral("xdotool"), arguments); }

    // Events of other clients arrive on their own time; this only guards against waiting forever.
    bool pumpUntil(const std::function<bool()>& done) const;
    // Every event the drivers made has been handled.
    void settle() const;

    // The X time of a key press made now, as a trigger would hand it on.
    std::uint32_t pressTime(quorbi::x11::RawInputSource& rawInput) const;

    // The colour the screen shows at a point, as the server has it.
    QColor screenPixel(QPoint point) const;
    // Whether a compositor holds the compositing selection of the first screen.
    bool compositorRuns() const;

private:
    QByteArray m_display;
    quorbi::x11::XConnection* m_connection = nullptr;
    std::chrono::milliseconds m_waitLimit{0};
};
