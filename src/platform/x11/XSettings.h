#pragma once

#include <QByteArray>
#include <QString>

#include <xcb/xcb.h>

#include <optional>

namespace quorbi::x11 {

// The desktop's settings that a settings service publishes to X clients (the XSETTINGS
// convention): the owner of the selection _XSETTINGS_S<screen> keeps them, in one binary
// property of its window, _XSETTINGS_SETTINGS. Only texts are read here.
class XSettings {
public:
    // "Net/IconThemeName": the icon theme the desktop's settings name.
    static constexpr const char* iconThemeName = "Net/IconThemeName";

    // The text setting `name` as the session publishes it now; nothing when no service owns
    // the selection, the setting is missing or not a text, or the property cannot be read.
    // One round trip for the owner and one for the property.
    static std::optional<QString> readString(xcb_connection_t* connection, int screenNumber, const QByteArray& name);

    // The text setting `name` of the property's value; nothing when it is missing, not a text,
    // or the value is cut short or malformed anywhere before it.
    static std::optional<QString> parseString(const QByteArray& data, const QByteArray& name);
};

} // namespace quorbi::x11
