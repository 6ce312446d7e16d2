/*
 * Receives raw XInput 2 key and button events on the root window and hands them to callbacks
 * registered as taps. An event passes from the connection's listener through handleEvent to the
 * translator, which keeps the modifier state and button map, and then to the enabled taps of its
 * kind. The list of taps decides which events are selected on the server, so adding or removing
 * one must be followed by updateSelection. Taps only observe: a button callback's wish to swallow
 * a click is logged, not carried out.
 */
#include "platform/x11/RawInput.h"

#include "platform/log/Logger.h"
#include "platform/x11/InputAccess.h"

#include <xcb/xinput.h>

#include <algorithm>
#include <cstdlib>

namespace quorbi::x11 {

namespace {

constexpr std::uint32_t keyEvents = XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE;
constexpr std::uint32_t buttonEvents =
    XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE;

const log::Logger& mouseLog()
{
    static const log::Logger logger(QStringLiteral("com.quorbi.app"), QStringLiteral("mouse"));
    return logger;
}

} // namespace

// The handle a caller owns; destroying it unregisters the callback. It refers to its entry by id
// because entries move within the vector, and the QPointer lets it outlive the RawInput, after
// which its calls do nothing and isEnabled() is false.
class RawInput::Tap final : public InputTap {
public:
    Tap(RawInput* owner, std::uint64_t id)
        : m_owner(owner)
        , m_id(id)
    {
    }
    ~Tap() override
    {
        if (m_owner)
            m_owner->removeTap(m_id);
    }
    void setEnabled(bool enabled) override
    {
        if (m_owner)
            m_owner->setTapEnabled(m_id, enabled);
    }
    bool isEnabled() const override { return m_owner && m_owner->isTapEnabled(m_id); }

private:
    QPointer<RawInput> m_owner;
    std::uint64_t m_id;
};

// On an early return m_available is not set by this code, no listener is registered, and addTap
// later refuses with null.
RawInput::RawInput(XConnection* connection, QObject* parent)
    : QObject(parent)
    , m_connection(connection)
{
    if (!m_connection || !m_connection->isAlive())
        return;
    xcb_connection_t* c = m_connection->connection();
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(c, &xcb_input_id);
    if (!extension || !extension->present)
        return;
    m_opcode = extension->major_opcode;
    m_available = InputAccess::negotiateRawEvents(c);
    if (m_available)
        readPointerMapping();
    m_connection->scheduleDrain();
    if (m_available)
        m_listenerId = m_connection->addListener([this](const xcb_generic_event_t* event) { handleEvent(event); });
}

RawInput::~RawInput()
{
    // With the list empty, updateSelection computes a mask of 0 and deselects everything. The
    // listener must go too, since its lambda holds this object's pointer.
    m_taps.clear();
    if (m_connection && m_available) {
        updateSelection();
        m_connection->removeListener(m_listenerId);
    }
}

std::unique_ptr<InputTap> RawInput::createKeyTap(KeyCallback callback)
{
    return addTap(std::move(callback), {});
}

std::unique_ptr<InputTap> RawInput::createButtonTap(ButtonCallback callback)
{
    return addTap({}, std::move(callback));
}

// Exactly one of the two callbacks is filled by the callers; the empty one tells the later code
// which kind of tap this is. A new tap starts enabled, and ids are not reused, so an old handle
// cannot reach a newer entry.
std::unique_ptr<InputTap> RawInput::addTap(KeyCallback onKey, ButtonCallback onButton)
{
    if (!m_available || !m_connection || !m_connection->isAlive())
        return nullptr;
    const std::uint64_t id = m_nextTapId++;
    m_taps.push_back({id, std::move(onKey), std::move(onButton), true});
    updateSelection();
    return std::make_unique<Tap>(this, id);
}

void RawInput::removeTap(std::uint64_t id)
{
    m_taps.erase(std::remove_if(m_taps.begin(), m_taps.end(), [id](const Entry& e) { return e.id == id; }),
                 m_taps.end());
    updateSelection();
}

// The server selection is left alone here: a disabled key tap still keeps key events coming, so
// the modifier state stays right for when it is enabled again.
void RawInput::setTapEnabled(std::uint64_t id, bool enabled)
{
    for (Entry& entry : m_taps) {
        if (entry.id == id)
            entry.enabled = enabled;
    }
}

bool RawInput::isTapEnabled(std::uint64_t id) const
{
    return std::any_of(m_taps.begin(), m_taps.end(), [id](const Entry& e) { return e.id == id && e.enabled; });
}

void RawInput::updateSelection()
{
    if (!m_connection || !m_connection->isAlive())
        return;
    std::uint32_t wanted = 0;
    // Disabled entries count as well; only removing a tap can drop its events.
    for (const Entry& entry : m_taps) {
        if (entry.onKey)
            wanted |= keyEvents;
        if (entry.onButton)
            wanted |= buttonEvents;
    }
    if (wanted == m_selectedMask)
        return;
    // Only a change in the key bits resets the state. Adding a button tap beside a key tap leaves
    // held modifiers as they are.
    if ((wanted & keyEvents) != (m_selectedMask & keyEvents)) {
        // Modifiers pressed while we were not listening are unknown; start from none held.
        m_translator.resetKeys();
    }
    // The request expects the mask bits directly after the header, and mask_len counts 32-bit
    // words, hence one word here.
    struct {
        xcb_input_event_mask_t head;
        std::uint32_t bits;
    } mask{};
    mask.head.deviceid = XCB_INPUT_DEVICE_ALL_MASTER;
    mask.head.mask_len = 1;
    mask.bits = wanted;
    // A selection replaces this client's earlier one for the same window and device, so the full
    // mask is sent, not the difference.
    xcb_input_xi_select_events(m_connection->connection(), m_connection->root(), 1, &mask.head);
    m_connection->flush();
    m_selectedMask = wanted;
}

void RawInput::handleEvent(const xcb_generic_event_t* event)
{
    // The top bit only marks events sent by another client and is masked off before comparing.
    const std::uint8_t type = event->response_type & 0x7F;
    if (type == XCB_MAPPING_NOTIFY) {
        // Sent to every client when someone (xmodmap, the desktop's mouse settings) swaps the
        // buttons; raw events keep reporting the physical ones.
        if (reinterpret_cast<const xcb_mapping_notify_event_t*>(event)->request == XCB_MAPPING_POINTER)
            readPointerMapping();
        return;
    }
    if (type != XCB_GE_GENERIC)
        return;
    const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
    // Extensions share the generic event code, and their event_type numbers overlap; the major
    // opcode tells them apart.
    if (generic->extension != m_opcode)
        return;
    switch (generic->event_type) {
    case XCB_INPUT_RAW_KEY_PRESS:
    case XCB_INPUT_RAW_KEY_RELEASE: {
        // xcb gives the press and release events the same layout, so one cast serves both.
        const auto* raw = reinterpret_cast<const xcb_input_raw_key_press_event_t*>(event);
        handleKey(generic->event_type == XCB_INPUT_RAW_KEY_PRESS, static_cast<xcb_keycode_t>(raw->detail), raw->time);
        break;
    }
    case XCB_INPUT_RAW_BUTTON_PRESS:
    case XCB_INPUT_RAW_BUTTON_RELEASE: {
        const auto* raw = reinterpret_cast<const xcb_input_raw_button_press_event_t*>(event);
        handleButton(generic->event_type == XCB_INPUT_RAW_BUTTON_PRESS, raw->detail, raw->time);
        break;
    }
    default:
        break;
    }
}

void RawInput::readPointerMapping()
{
    if (!m_connection || !m_connection->isAlive())
        return;
    xcb_connection_t* c = m_connection->connection();
    xcb_get_pointer_mapping_reply_t* reply = xcb_get_pointer_mapping_reply(c, xcb_get_pointer_mapping(c), nullptr);
    if (!reply)
        return; // keep the map we had
    const std::uint8_t* map = xcb_get_pointer_mapping_map(reply);
    // The map lies inside the reply, so it is copied before the free. A map of 3, 2, 1 makes
    // physical button 1 act as button 3, the right one.
    m_translator.setPointerMapping(std::vector<std::uint8_t>(map, map + xcb_get_pointer_mapping_map_length(reply)));
    std::free(reply);
    // Waiting for the reply may have queued events the socket notifier will not announce.
    m_connection->scheduleDrain();
}

void RawInput::handleKey(bool press, xcb_keycode_t keycode, xcb_timestamp_t time)
{
    // The translator runs even if no tap is enabled, because it must see each press and release to
    // know what is held.
    auto event = m_translator.key(press, keycode, m_connection ? m_connection->keyboardMap() : nullptr);
    if (!event)
        return;
    event->time = time;
    deliverKey(*event);
}

void RawInput::deliverKey(const InputEvent& event)
{
    // Callbacks may add or remove taps and so invalidate iterators. The ids are collected first
    // and each is looked up again before its call: a tap removed or disabled by an earlier
    // callback is skipped, and one added meanwhile waits for the next event.
    std::vector<std::uint64_t> ids;
    for (const Entry& entry : m_taps) {
        if (entry.onKey && entry.enabled)
            ids.push_back(entry.id);
    }
    for (const std::uint64_t id : ids) {
        const auto it = std::find_if(m_taps.begin(), m_taps.end(), [id](const Entry& e) { return e.id == id; });
        if (it == m_taps.end() || !it->enabled)
            continue;
        KeyCallback callback = it->onKey; // the tap may be removed during the call
        callback(event);
    }
}

void RawInput::handleButton(bool press, std::uint32_t button, xcb_timestamp_t time)
{
    auto translated = m_translator.button(press, button);
    if (!translated)
        return;
    translated->time = time;
    const InputEvent& event = *translated;

    // The same id snapshot as in deliverKey, for the same reason.
    std::vector<std::uint64_t> ids;
    for (const Entry& entry : m_taps) {
        if (entry.onButton && entry.enabled)
            ids.push_back(entry.id);
    }
    bool swallow = false;
    for (const std::uint64_t id : ids) {
        const auto it = std::find_if(m_taps.begin(), m_taps.end(), [id](const Entry& e) { return e.id == id; });
        if (it == m_taps.end() || !it->enabled)
            continue;
        ButtonCallback callback = it->onButton;
        // The callback stands on the left of the || so that it still runs when an earlier tap has
        // already asked to swallow the click.
        swallow = callback(event) || swallow;
    }
    if (swallow) {
        // The notice is logged for the first such click only; later ones just raise the count.
        if (m_unhonouredSwallows == 0) {
            mouseLog().notice("The click that completed a mouse chord also reached the window under the pointer; "
                              "X11 cannot hold it back");
        }
        ++m_unhonouredSwallows;
    }
}

} // namespace quorbi::x11
