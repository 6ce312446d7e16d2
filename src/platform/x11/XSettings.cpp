/*
 * Finds the window that owns the settings selection of a screen, fetches its property and walks
 * the binary value for one text setting. readString() does the talking to the server and hands the
 * bytes to parseString(), which needs no connection. The parser steps through a bounds-checked
 * cursor whose byte order must be read first, since each later number depends on it. Entries have
 * no index or total size, so each one ahead of the wanted setting has to be decoded just to find
 * where the next begins.
 */
#include "platform/x11/XSettings.h"

#include "platform/x11/WindowProperty.h"

#include <cstdint>
#include <memory>

namespace quorbi::x11 {

namespace {

using FreeReply = WindowProperty::FreeReply;

// Creates the atom if the server does not have it yet, so None here means that the request failed,
// not that the name is unknown.
xcb_atom_t internAtom(xcb_connection_t* connection, const QByteArray& name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.constData());
    std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Reads the values of the property in the byte order its first byte names; every read is
// checked against the end, so a value cut short or lying about its lengths reads as nothing.
class Reader {
public:
    // Keeps a reference only, so `data` must outlive the reader.
    explicit Reader(const QByteArray& data)
        : m_data(data)
    {
    }

    bool readByteOrder()
    {
        // 0 means least significant byte first and 1 most significant first; other values are
        // refused. The three bytes after it are padding.
        const auto order = byte();
        if (!order || *order > 1)
            return false;
        m_mostSignificantFirst = *order == 1;
        return skip(3);
    }

    std::optional<std::uint8_t> byte()
    {
        if (remaining() < 1)
            return std::nullopt;
        return static_cast<std::uint8_t>(m_data[m_position++]);
    }
    std::optional<std::uint32_t> card(int bytes)
    {
        if (remaining() < bytes)
            return std::nullopt;
        std::uint32_t value = 0;
        for (int i = 0; i < bytes; ++i) {
            // Walks from the most significant byte down in either order: the bytes 2C 01, least
            // significant first, are taken as 01 then 2C and give 300.
            const int index = m_mostSignificantFirst ? i : bytes - 1 - i;
            value = (value << 8) | static_cast<std::uint8_t>(m_data[m_position + index]);
        }
        m_position += bytes;
        return value;
    }
    // `length` bytes, then the padding that rounds them up to a multiple of four.
    std::optional<QByteArray> padded(std::uint32_t length)
    {
        // Rounds 5 up to 8 and leaves 8 as it is. The sum is done in 64 bits because a length near
        // the 32-bit maximum would wrap to a small number and pass the check below.
        const qint64 paddedLength = (qint64(length) + 3) / 4 * 4;
        if (remaining() < paddedLength)
            return std::nullopt;
        QByteArray bytes = m_data.mid(m_position, length);
        m_position += paddedLength;
        return bytes;
    }
    bool skip(qint64 bytes)
    {
        if (remaining() < bytes)
            return false;
        m_position += bytes;
        return true;
    }

private:
    qint64 remaining() const { return m_data.size() - m_position; }

    const QByteArray& m_data;
    qint64 m_position = 0;
    bool m_mostSignificantFirst = false;
};

enum SettingType : std::uint8_t { integer = 0, text = 1, color = 2 };

} // namespace

std::optional<QString> XSettings::parseString(const QByteArray& data, const QByteArray& name)
{
    // Twelve bytes come before the first entry: byte order and padding (4), serial (4) and the
    // number of settings (4).
    Reader reader(data);
    if (!reader.readByteOrder() || !reader.skip(4)) // the serial
        return std::nullopt;
    const auto count = reader.card(4);
    if (!count)
        return std::nullopt;
    // The count comes from the data, but an exaggerated one does no more than run into the end,
    // where byte() finds nothing and the parse stops.
    for (std::uint32_t i = 0; i < *count; ++i) {
        const auto type = reader.byte();
        // Skips the unused byte after the type. With a 17-byte name, padded to 20, the value
        // starts 28 bytes into the entry: 1 + 1 + 2 + 20 + 4.
        if (!type || !reader.skip(1))
            return std::nullopt;
        const auto nameLength = reader.card(2);
        const auto settingName = nameLength ? reader.padded(*nameLength) : std::nullopt;
        if (!settingName || !reader.skip(4)) // the serial of its last change
            return std::nullopt;
        switch (*type) {
        case integer:
            if (!reader.skip(4))
                return std::nullopt;
            break;
        case color:
            // A color is four 16-bit channels.
            if (!reader.skip(8))
                return std::nullopt;
            break;
        case text: {
            const auto length = reader.card(4);
            const auto value = length ? reader.padded(*length) : std::nullopt;
            if (!value)
                return std::nullopt;
            // Names are compared only for texts, so an integer or color of the same name is passed
            // over. The first matching text wins and nothing after it is examined.
            if (*settingName == name)
                return QString::fromUtf8(*value);
            break;
        }
        default:
            return std::nullopt; // no way to know how long its value is
        }
    }
    return std::nullopt;
}

std::optional<QString> XSettings::readString(xcb_connection_t* connection, int screenNumber, const QByteArray& name)
{
    if (!connection || xcb_connection_has_error(connection))
        return std::nullopt;
    const xcb_atom_t selection = internAtom(connection, "_XSETTINGS_S" + QByteArray::number(screenNumber));
    const xcb_atom_t property = internAtom(connection, "_XSETTINGS_SETTINGS");
    if (selection == XCB_ATOM_NONE || property == XCB_ATOM_NONE)
        return std::nullopt;
    std::unique_ptr<xcb_get_selection_owner_reply_t, FreeReply> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr));
    // No owner means that no settings service is running for this screen.
    if (!owner || owner->owner == XCB_WINDOW_NONE)
        return std::nullopt;
    // 256 KiB is far more than any session publishes.
    const WindowProperty::Reply reply = WindowProperty::wait(
        connection, WindowProperty::request(connection, owner->owner, property, 64 * 1024));
    // The property's type is the same atom as its name. The owner may also quit between the two
    // requests, which leaves a null reply here.
    if (!reply || reply->type != property || reply->format != 8)
        return std::nullopt;
    const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply.get()));
    const int length = xcb_get_property_value_length(reply.get());
    return parseString(QByteArray(bytes, length), name);
}

} // namespace quorbi::x11
