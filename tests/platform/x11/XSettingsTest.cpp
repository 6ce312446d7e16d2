// The desktop's published settings: the binary form in either byte order, values that are cut
// short or lie about their lengths, and the live selection on the test X server.
#include "platform/x11/XSettings.h"

#include "e2e/X11Session.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <optional>

using quorbi::x11::XSettings;

namespace {

// Writes the settings property in the given byte order.
class SettingsData {
public:
    // Writes the fixed 12-byte header: one byte for the order (1 for most significant first, 0 for
    // least), three unused bytes, the serial 7 and the number of settings. The order chosen here
    // governs each number written later.
    explicit SettingsData(bool mostSignificantFirst)
        : m_msb(mostSignificantFirst)
    {
        m_bytes.append(char(m_msb ? 1 : 0)).append(3, '\0');
        card(7, 4); // serial
        // The count is not known yet, so its place (offset 8) is remembered and four zero bytes
        // hold it until bytes() fills it in.
        m_countAt = m_bytes.size();
        card(0, 4);
    }

    SettingsData& integer(const QByteArray& name, std::uint32_t value)
    {
        head(0, name);
        card(value, 4);
        return *this;
    }
    SettingsData& text(const QByteArray& name, const QByteArray& value)
    {
        head(1, name);
        card(static_cast<std::uint32_t>(value.size()), 4);
        padded(value);
        return *this;
    }
    // A colour has a fixed value of 8 bytes and no length field, so a reader has to know the size
    // of this type to step over it.
    SettingsData& color(const QByteArray& name)
    {
        head(2, name);
        m_bytes.append(8, '\x7f');
        return *this;
    }
    // Patches the count into a copy, so the builder itself keeps its zero placeholder and could
    // take further settings afterwards.
    QByteArray bytes() const
    {
        QByteArray out = m_bytes;
        for (int i = 0; i < 4; ++i) {
            // With four settings the bytes become 0 0 0 4 when the most significant comes first
            // (shifts 24, 16, 8, 0), and 4 0 0 0 otherwise.
            const int shift = 8 * (m_msb ? 3 - i : i);
            out[m_countAt + i] = char((m_count >> shift) & 0xff);
        }
        return out;
    }

private:
    // Starts a setting: type, an unused byte, a two-byte name length, the padded name and a
    // serial. The caller must append the value straight after it, since the count already includes
    // this setting.
    void head(char type, const QByteArray& name)
    {
        ++m_count;
        m_bytes.append(type).append('\0');
        card(static_cast<std::uint32_t>(name.size()), 2);
        padded(name);
        card(3, 4); // serial of the last change
    }
    void card(std::uint32_t value, int bytes)
    {
        for (int i = 0; i < bytes; ++i) {
            const int shift = 8 * (m_msb ? bytes - 1 - i : i);
            m_bytes.append(char((value >> shift) & 0xff));
        }
    }
    // Fills up to the next multiple of four: 17 bytes get 3 zeros, 7 get 1, and 12 get none
    // because of the outer remainder. The length fields hold the unpadded size.
    void padded(const QByteArray& value)
    {
        m_bytes.append(value);
        m_bytes.append((4 - value.size() % 4) % 4, '\0');
    }

    bool m_msb;
    QByteArray m_bytes;
    qsizetype m_countAt = 0;
    std::uint32_t m_count = 0;
};

// The icon theme comes last, so reading it means stepping over an integer, a colour and another
// text. The tests that cut the value short rely on this order.
QByteArray typical(bool msb)
{
    return SettingsData(msb)
        .integer("Net/DoubleClickTime", 400)
        .color("Gtk/ColorPalette")
        .text("Net/ThemeName", "Adwaita-dark")
        .text("Net/IconThemeName", "Papirus")
        .bytes();
}

TEST(XSettingsData, ReadsATextInEitherByteOrderPastSettingsOfEveryType)
{
    for (const bool msb : {false, true}) {
        EXPECT_EQ(XSettings::parseString(typical(msb), XSettings::iconThemeName), QStringLiteral("Papirus")) << msb;
        EXPECT_EQ(XSettings::parseString(typical(msb), "Net/ThemeName"), QStringLiteral("Adwaita-dark")) << msb;
        EXPECT_EQ(XSettings::parseString(typical(msb), "Net/CursorThemeName"), std::nullopt) << msb;
        EXPECT_EQ(XSettings::parseString(typical(msb), "Net/DoubleClickTime"), std::nullopt) << "not a text";
    }
    // The length counts bytes, not characters: in UTF-8 this name takes 5 bytes for its 4 letters
    // and is padded to 8.
    EXPECT_EQ(XSettings::parseString(SettingsData(false).text("Net/IconThemeName", "élan").bytes(),
                                     XSettings::iconThemeName),
              QStringLiteral("élan"));
}

TEST(XSettingsData, AValueCutShortOrLyingAboutItsLengthsReadsAsNothing)
{
    const QByteArray whole = typical(false);
    // The longest prefix lacks only the zero that pads "Papirus" to 8 bytes, and even that must
    // read as nothing.
    for (qsizetype size = 0; size < whole.size(); ++size)
        EXPECT_EQ(XSettings::parseString(whole.left(size), XSettings::iconThemeName), std::nullopt) << size;

    QByteArray badOrder = whole;
    badOrder[0] = 2;
    EXPECT_EQ(XSettings::parseString(badOrder, XSettings::iconThemeName), std::nullopt);

    // A text whose length runs past the end of the value.
    QByteArray longText = SettingsData(false).text("Net/IconThemeName", "Papirus").bytes();
    // The value ends with a 4-byte length and 8 bytes of padded text, so this is the low byte of
    // the length, which goes from 7 to 255.
    longText[longText.size() - 12] = '\xff';
    EXPECT_EQ(XSettings::parseString(longText, XSettings::iconThemeName), std::nullopt);

    // A setting of an unknown type ends the reading: its value's length is not known.
    QByteArray unknownType =
        SettingsData(false).integer("Net/DoubleClickTime", 400).text("Net/IconThemeName", "Papirus").bytes();
    // Offset 12 is the type byte of the first setting, right after the header. The icon theme
    // behind it is intact but can no longer be reached.
    unknownType[12] = 9;
    EXPECT_EQ(XSettings::parseString(unknownType, XSettings::iconThemeName), std::nullopt);
}

class XSettingsOnXvfb : public X11Session { };

// A settings service owns the screen's selection and keeps the settings on its window.
TEST_F(XSettingsOnXvfb, TheOwnerOfTheSelectionPublishesTheTheme)
{
    xcb_connection_t* c = connection->connection();
    const int screen = connection->screenNumber();
    EXPECT_EQ(XSettings::readString(c, screen, XSettings::iconThemeName), std::nullopt) << "no service yet";

    // Creates the atom if the server does not have it yet. The reply is allocated by xcb and must
    // be released with free; a failed request gives XCB_ATOM_NONE.
    const auto atom = [c](const QByteArray& name) {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(name.size()), name.constData()),
                                  nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    };
    const xcb_atom_t selection = atom("_XSETTINGS_S" + QByteArray::number(screen));
    const xcb_atom_t property = atom("_XSETTINGS_SETTINGS");
    const xcb_window_t service = xcb_generate_id(c);
    // The window is never mapped: it only has to own the selection and carry the property, which
    // an input-only window can do.
    xcb_create_window(c, XCB_COPY_FROM_PARENT, service, connection->root(), 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const QByteArray data = typical(false);
    // Format 8 keeps the server from swapping bytes, so the order named in the data's first byte
    // stays true. The property is set before the selection is taken, so an owner is never seen
    // without its settings.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, service, property, property, 8,
                        static_cast<std::uint32_t>(data.size()), data.constData());
    xcb_set_selection_owner(c, service, selection, XCB_CURRENT_TIME);
    connection->sync();

    EXPECT_EQ(XSettings::readString(c, screen, XSettings::iconThemeName), QStringLiteral("Papirus"));

    // Destroying the owner's window also clears the selection on the server, so the next read
    // finds no owner.
    xcb_destroy_window(c, service);
    connection->sync();
    EXPECT_EQ(XSettings::readString(c, screen, XSettings::iconThemeName), std::nullopt) << "the service is gone";
}

} // namespace
