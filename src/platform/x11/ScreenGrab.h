#pragma once

#include <QImage>
#include <QRect>

namespace quorbi::x11 {

class XConnection;

// A part of the root window as the server shows it, read by the server straight into memory it
// shares with us (MIT-SHM): the pixels cross no socket and are not copied again on our side, and
// the picture's memory goes back to the system as soon as the last copy of the image is gone.
class ScreenGrab {
public:
    // `area` in root-window pixels, wholly on the root window. RGB32 for a 24-bit root,
    // premultiplied ARGB32 for a 32-bit one. A null image when the server cannot share memory
    // with us (another machine, no extension), its pixels are not 32-bit little-endian, or it
    // refuses the request; the caller then grabs another way.
    static QImage grab(XConnection& connection, const QRect& area);
};

} // namespace quorbi::x11
