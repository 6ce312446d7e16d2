/*
 * Turns chords into passive X key grabs and reports their presses. A registration is resolved to
 * keycodes and X modifiers, then its grabs are acquired; m_grabs counts the users of each chord,
 * so registrations of the same chord share its grabs. Events from the connection's listener go
 * through handleEvent, which filters repeats and lock modifiers before it looks for the
 * registration to report. A keymap change, or a layout switch while a character chord is
 * registered, leads to regrabAll, which drops the grabs and builds them again from
 * m_registrations.
 */
#include "platform/x11/KeyGrabber.h"

#include "platform/log/Logger.h"
#include "platform/x11/KeyboardMap.h"
#include "platform/x11/MacKeyCodeTable.h"
#include "platform/x11/XcbXkb.h"

#include <algorithm>
#include <cstdlib>

namespace quorbi::x11 {

namespace {

constexpr std::uint32_t carbonCommand = 0x100;
constexpr std::uint32_t carbonShift = 0x200;
constexpr std::uint32_t carbonOption = 0x800;
constexpr std::uint32_t carbonControl = 0x1000;
// The core X protocol's code for BadAccess, by which grabChord tells a chord held elsewhere from
// other refusals.
constexpr std::uint8_t badAccess = 10;

const log::Logger& grabLog()
{
    static const log::Logger logger(QStringLiteral("com.quorbi.app"), QStringLiteral("hotkey"));
    return logger;
}

} // namespace

KeyGrabber::KeyGrabber(XConnection* connection, QObject* parent)
    : QObject(parent)
    , m_connection(connection)
{
    if (!m_connection)
        return;
    m_listenerId = m_connection->addListener([this](const xcb_generic_event_t* event) { handleEvent(event); });
    m_keymapConnection = connect(m_connection, &XConnection::keymapChanged, this, &KeyGrabber::regrabAll);
    // Notifications are selected before the layout is read, so a switch that happens after the
    // reply still arrives as an event instead of being missed.
    watchLayoutSwitches();
    m_layout = layoutInForce();
}

KeyGrabber::~KeyGrabber()
{
    if (!m_connection)
        return;
    ungrabEverything();
    // The ungrab requests are only queued until this flush. The listener captures `this`, so it
    // must be removed before the object is gone.
    m_connection->flush();
    m_connection->removeListener(m_listenerId);
}

void KeyGrabber::setPressHandler(PressHandler handler)
{
    m_handler = std::move(handler);
}

std::size_t KeyGrabber::activeRegistrationCount() const
{
    return static_cast<std::size_t>(
        std::count_if(m_registrations.begin(), m_registrations.end(), [](const Registration& r) { return r.active; }));
}

HotKeyRegistration KeyGrabber::registerHotKey(std::uint32_t macKeyCode, std::uint32_t carbonModifiers, HotKeyId id)
{
    return add({m_nextRef, macKeyCode, std::nullopt, carbonModifiers, id, {}, 0, false});
}

HotKeyRegistration KeyGrabber::registerCharacterHotKey(char32_t character, std::uint32_t carbonModifiers, HotKeyId id)
{
    // The key code 0 is a filler: resolveChord looks at the character first and ignores the code
    // when there is one.
    return add({m_nextRef, 0, character, carbonModifiers, id, {}, 0, false});
}

// Nothing is stored until both resolving and grabbing have succeeded, so a failed registration
// leaves no entry and does not use up a reference number.
HotKeyRegistration KeyGrabber::add(Registration registration)
{
    if (!m_connection || !m_connection->isAlive())
        return {HotKeyStatus::noDisplay, std::nullopt};
    if (const std::int32_t status = resolve(registration); status != HotKeyStatus::noError)
        return {status, std::nullopt};
    if (const std::int32_t status = acquire(registration); status != HotKeyStatus::noError)
        return {status, std::nullopt};
    registration.active = true;
    ++m_nextRef;
    m_registrations.push_back(registration);
    return {HotKeyStatus::noError, registration.ref};
}

void KeyGrabber::unregisterHotKey(HotKeyRef ref)
{
    const auto it = std::find_if(m_registrations.begin(), m_registrations.end(),
                                 [ref](const Registration& r) { return r.ref == ref; });
    if (it == m_registrations.end())
        return;
    // The copy is needed because release still reads the keycodes and modifiers after the entry is
    // erased.
    const Registration gone = *it;
    m_registrations.erase(it);
    // An inactive registration holds no grabs. Releasing it anyway could lower the user count of a
    // chord that another registration holds.
    if (gone.active && m_connection) {
        release(gone);
        m_connection->flush();
    }
}

std::int32_t KeyGrabber::resolve(Registration& registration) const
{
    const KeyboardMap* keyboard = m_connection->keyboardMap();
    if (!keyboard)
        return HotKeyStatus::notOnThisKeyboard;
    GrabTarget target = resolveChord(*keyboard, m_layout, registration.macKeyCode, registration.character,
                                     registration.carbonModifiers);
    // After a failure the keycodes are empty and the modifiers 0, so nothing from an earlier
    // keymap lingers in the registration.
    registration.keycodes = std::move(target.keycodes);
    registration.modifiers = target.modifiers;
    return target.status;
}

// Depends on nothing but its arguments. As an example, Command and Shift (0x300) on a keymap with
// Super on 0x40 give 0x01 | 0x40 = 0x41.
KeyGrabber::GrabTarget KeyGrabber::resolveChord(const KeyboardMap& keyboard, std::uint32_t layout,
                                                std::uint32_t macKeyCode, std::optional<char32_t> character,
                                                std::uint32_t carbonModifiers)
{
    GrabTarget target;
    if (character) {
        // The chord's Shift is the level the character is typed at: "⇧?" is the key that types
        // "?" with Shift, "!" a key that types "!" without it.
        target.keycodes = keyboard.keycodesTyping(*character, (carbonModifiers & carbonShift) != 0, layout);
    } else if (const std::optional<std::uint32_t> keysym = MacKeyCodeTable::keysymForKeyCode(macKeyCode)) {
        // This lookup takes no layout, which is why layoutSwitched grabs again only when a
        // character chord is registered.
        target.keycodes = keyboard.keycodesForKeysym(*keysym);
    }
    if (target.keycodes.empty())
        return {HotKeyStatus::notOnThisKeyboard, {}, 0};

    if (carbonModifiers & carbonControl)
        target.modifiers |= XCB_MOD_MASK_CONTROL;
    if (carbonModifiers & carbonShift)
        target.modifiers |= XCB_MOD_MASK_SHIFT;
    if (carbonModifiers & carbonOption) {
        // A missing modifier has to refuse the chord. With a mask of 0, Option+K would be grabbed
        // as plain K and take ordinary typing away from other programs.
        if (keyboard.altMask() == 0)
            return {HotKeyStatus::notOnThisKeyboard, {}, 0};
        target.modifiers |= keyboard.altMask();
    }
    if (carbonModifiers & carbonCommand) {
        if (keyboard.superMask() == 0)
            return {HotKeyStatus::notOnThisKeyboard, {}, 0};
        target.modifiers |= keyboard.superMask();
    }
    return target;
}

// All or nothing: a symbol can sit on several keys, and the registration succeeds only when the
// chord is grabbed on each of them.
std::int32_t KeyGrabber::acquire(const Registration& registration)
{
    std::vector<Chord> taken;
    for (const xcb_keycode_t keycode : registration.keycodes) {
        const Chord chord{keycode, registration.modifiers};
        const std::int32_t status = grabChord(chord);
        if (status != HotKeyStatus::noError) {
            // Undoing goes through the user counts, so a chord that an older registration also
            // uses stays grabbed for that one.
            for (const Chord& undo : taken)
                ungrabChord(undo);
            m_connection->flush();
            return status;
        }
        taken.push_back(chord);
    }
    m_connection->flush();
    return HotKeyStatus::noError;
}

// Only queues the ungrab requests; the caller has to flush.
void KeyGrabber::release(const Registration& registration)
{
    for (const xcb_keycode_t keycode : registration.keycodes)
        ungrabChord({keycode, registration.modifiers});
}

// X compares the modifiers of a passive grab exactly, so an active lock would otherwise hide the
// chord. With NumLock on 0x10 the variants are 0, 0x02, 0x10 and 0x12; without a NumLock modifier
// just the first two.
std::vector<std::uint16_t> KeyGrabber::lockVariants() const
{
    const KeyboardMap* keyboard = m_connection->keyboardMap();
    const std::uint16_t numLock = keyboard ? keyboard->numLockMask() : 0;
    std::vector<std::uint16_t> variants{0, XCB_MOD_MASK_LOCK};
    if (numLock != 0) {
        variants.push_back(numLock);
        variants.push_back(static_cast<std::uint16_t>(numLock | XCB_MOD_MASK_LOCK));
    }
    return variants;
}

std::int32_t KeyGrabber::grabChord(const Chord& chord)
{
    // Creates an entry with no users if there is none, which the failure path below erases again.
    // A second user of a chord only raises the count and sends nothing to the server.
    Grab& grab = m_grabs[chord];
    if (grab.users > 0) {
        ++grab.users;
        return HotKeyStatus::noError;
    }
    xcb_connection_t* c = m_connection->connection();
    const xcb_window_t root = m_connection->root();
    const std::vector<std::uint16_t> variants = lockVariants();
    std::vector<xcb_void_cookie_t> cookies;
    // All variants are requested before the first result is awaited, so they do not cost a round
    // trip each.
    for (const std::uint16_t variant : variants) {
        cookies.push_back(xcb_grab_key_checked(c, 1, root, static_cast<std::uint16_t>(chord.second | variant),
                                               chord.first, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
    std::int32_t status = HotKeyStatus::noError;
    std::vector<std::uint16_t> granted;
    for (std::size_t i = 0; i < cookies.size(); ++i) {
        if (xcb_generic_error_t* error = xcb_request_check(c, cookies[i])) {
            // The first error decides the status, but the loop goes on to learn which variants
            // were granted and must be given back.
            if (status == HotKeyStatus::noError)
                status = error->error_code == badAccess ? HotKeyStatus::heldByAnotherClient : HotKeyStatus::refused;
            std::free(error);
        } else {
            granted.push_back(variants[i]);
        }
    }
    m_connection->scheduleDrain();
    // On a broken connection xcb_request_check returns no error, which would look like a grant, so
    // this check has the last word.
    if (!m_connection->isAlive())
        status = HotKeyStatus::noDisplay;
    if (status != HotKeyStatus::noError) {
        // If one of four variants is refused, the other three are released here; the chord never
        // works under some lock states only.
        ungrabVariants(chord, granted);
        m_grabs.erase(chord);
        return status;
    }
    grab.users = 1;
    grab.variants = granted;
    return HotKeyStatus::noError;
}

void KeyGrabber::ungrabChord(const Chord& chord)
{
    const auto it = m_grabs.find(chord);
    if (it == m_grabs.end())
        return;
    // With two registrations of one chord the count goes from 2 to 1 and the grabs stay; only the
    // last user's departure ungrabs.
    if (--it->second.users > 0)
        return;
    ungrabVariants(chord, it->second.variants);
    m_grabs.erase(it);
    m_keysDown.erase(chord.first);
}

void KeyGrabber::ungrabVariants(const Chord& chord, const std::vector<std::uint16_t>& variants)
{
    for (const std::uint16_t variant : variants) {
        xcb_ungrab_key(m_connection->connection(), chord.first, m_connection->root(),
                       static_cast<std::uint16_t>(chord.second | variant));
    }
}

// Ignores the user counts and leaves the registrations with their `active` flags alone, so
// regrabAll has to set those afterwards.
void KeyGrabber::ungrabEverything()
{
    for (const auto& [chord, grab] : m_grabs)
        ungrabVariants(chord, grab.variants);
    m_grabs.clear();
    // A keycode left in this set would make handleEvent take the next press of that key for
    // auto-repeat.
    m_keysDown.clear();
}

void KeyGrabber::handleEvent(const xcb_generic_event_t* event)
{
    // Masks out the top bit, which marks events sent by another client with SendEvent.
    const std::uint8_t type = event->response_type & 0x7F;
    if (type == XCB_KEY_RELEASE) {
        const auto* release = reinterpret_cast<const xcb_key_release_event_t*>(event);
        m_keysDown.erase(release->detail);
        m_lastReleasedKey = release->detail;
        m_lastReleaseTime = release->time;
        return;
    }
    // The test for 0 matters because xcb delivers errors with type 0, which would otherwise match
    // an event base of 0.
    if (m_connection->xkbEventBase() != 0 && type == m_connection->xkbEventBase()) {
        // Every XKB event shares one type; the second byte tells which.
        if (reinterpret_cast<const std::uint8_t*>(event)[1] == XCB_XKB_STATE_NOTIFY)
            layoutSwitched(reinterpret_cast<const xcb_xkb_state_notify_event_t*>(event)->lockedGroup);
        return;
    }
    if (type != XCB_KEY_PRESS)
        return;
    const auto* press = reinterpret_cast<const xcb_key_press_event_t*>(event);
    const xcb_keycode_t keycode = press->detail;
    if (m_keysDown.count(keycode))
        return; // auto-repeat of a key we already reported
    // For example, a release and a press of the same key both stamped 5000 are a repeat, while a
    // press at 5040 is a new one.
    const bool repeatPair =
        !m_connection->hasDetectableAutoRepeat() && keycode == m_lastReleasedKey && press->time == m_lastReleaseTime;
    // Marked before the return below, because the release half of a repeat pair has just taken the
    // key out of the set.
    m_keysDown.insert(keycode);
    if (repeatPair)
        return; // without detectable auto-repeat, a repeat is a release and a press at one instant

    const KeyboardMap* keyboard = m_connection->keyboardMap();
    const std::uint16_t locks =
        static_cast<std::uint16_t>(XCB_MOD_MASK_LOCK | (keyboard ? keyboard->numLockMask() : 0));
    // The low byte holds the modifiers; the bits above it carry mouse buttons and the XKB group.
    // Shift and Super with NumLock on 0x10 in the second layout arrive as 0x2051 and become 0x41,
    // the value a registration stores.
    const std::uint16_t modifiers = static_cast<std::uint16_t>(press->state & 0xFF & ~locks);
    // Walks from the newest registration to the oldest, so the latest one on a shared chord gets
    // the press.
    for (auto it = m_registrations.rbegin(); it != m_registrations.rend(); ++it) {
        if (!it->active || it->modifiers != modifiers)
            continue;
        if (std::find(it->keycodes.begin(), it->keycodes.end(), keycode) == it->keycodes.end())
            continue;
        if (m_handler)
            m_handler(HotKeyPress{it->id, press->time});
        // The loop ends here, so its iterator is not used again after a handler that may have
        // removed a hot key.
        return;
    }
}

void KeyGrabber::regrabAll()
{
    // Cleared before the early return, or a later layout switch could not queue another run.
    m_regrabQueued = false;
    if (!m_connection || !m_connection->isAlive())
        return;
    // A new keymap may come with another layout locked.
    m_layout = layoutInForce();
    // Uses the variants stored in m_grabs, so it works although the keymap may already be the new
    // one. It also resets the counts, which the acquire calls below build up again.
    ungrabEverything();
    // Inactive registrations are tried too, so a chord that was lost under one keymap can come
    // back under the next.
    for (Registration& registration : m_registrations) {
        const bool wasActive = registration.active;
        std::int32_t status = resolve(registration);
        if (status == HotKeyStatus::noError)
            status = acquire(registration);
        registration.active = status == HotKeyStatus::noError;
        // Logs only the change from active to inactive, so a chord that stays unavailable is
        // reported once.
        if (wasActive && !registration.active) {
            grabLog().error("Hot key %u could not be grabbed again after a keyboard map change: %d", registration.id.id,
                            status);
        }
    }
    m_connection->flush();
}

void KeyGrabber::watchLayoutSwitches()
{
    // Only the state notification is touched: the connection's own choice of keymap
    // notifications stays as it is.
    xcb_xkb_select_events_details_t details{};
    // affectState names the parts of the state whose selection changes, stateDetails those that
    // are switched on.
    details.affectState = XCB_XKB_STATE_PART_GROUP_LOCK;
    details.stateDetails = XCB_XKB_STATE_PART_GROUP_LOCK;
    xcb_xkb_select_events_aux(m_connection->connection(), XCB_XKB_ID_USE_CORE_KBD, XCB_XKB_EVENT_TYPE_STATE_NOTIFY, 0,
                              0, 0, 0, &details);
    m_connection->flush();
}

std::uint32_t KeyGrabber::layoutInForce() const
{
    xcb_connection_t* c = m_connection->connection();
    xcb_xkb_get_state_reply_t* state =
        xcb_xkb_get_state_reply(c, xcb_xkb_get_state(c, XCB_XKB_ID_USE_CORE_KBD), nullptr);
    m_connection->scheduleDrain();
    // Reads the locked group, the same value the state notifications carry, so layoutSwitched
    // compares like with like.
    const std::uint32_t layout = state ? state->lockedGroup : 0;
    std::free(state);
    return layout;
}

void KeyGrabber::layoutSwitched(std::uint32_t layout)
{
    if (layout == m_layout)
        return;
    // Stored even if nothing is grabbed again, because a character registered later is resolved in
    // this layout.
    m_layout = layout;
    const bool followsLayout = std::any_of(m_registrations.begin(), m_registrations.end(),
                                           [](const Registration& r) { return r.character.has_value(); });
    // Grabbing waits on the server, which must not happen inside the connection's event
    // dispatch; the new grabs are made on the next turn of the event loop.
    if (!followsLayout || m_regrabQueued)
        return;
    // Several switches before the event loop turns lead to a single run, which asks the server for
    // the layout then in force.
    m_regrabQueued = true;
    QMetaObject::invokeMethod(
        this, [this] { regrabAll(); }, Qt::QueuedConnection);
}

} // namespace quorbi::x11
