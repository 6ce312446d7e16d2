/*
 * Answers questions about one compiled XKB keymap: which keys carry a symbol, which keys type a
 * character in a given layout, and which real modifiers Alt, Super and NumLock sit on. The
 * factories build the keymap from the server's device or from layout names, and the constructor
 * works out the three masks once. Symbol lookup and the modifier search both walk the keys with
 * collectKey, passing a SymbolSearch that holds the question and gathers the keycodes.
 */
#include "platform/x11/KeyboardMap.h"

#include <xkbcommon/xkbcommon-keysyms.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>

namespace quorbi::x11 {

namespace {

// Real modifiers other than Shift, Lock and Control: the ones whose meaning a keymap assigns.
constexpr std::uint16_t assignableModifiers = 0xF8;

// With `unshiftedOnly` just the first level of each layout is looked at, otherwise all levels.
struct SymbolSearch {
    std::uint32_t keysym;
    bool unshiftedOnly;
    std::vector<xcb_keycode_t> found;
};

// Called by xkbcommon once per key. A key counts as soon as one of its layouts has the symbol,
// whichever layout is in force.
void collectKey(xkb_keymap* keymap, xkb_keycode_t keycode, void* data)
{
    auto* search = static_cast<SymbolSearch*>(data);
    if (keycode > 255)
        return; // X core keycodes are one byte
    const xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(keymap, keycode);
    for (xkb_layout_index_t layout = 0; layout < layouts; ++layout) {
        const xkb_level_index_t levels =
            search->unshiftedOnly ? 1 : xkb_keymap_num_levels_for_key(keymap, keycode, layout);
        for (xkb_level_index_t level = 0; level < levels; ++level) {
            const xkb_keysym_t* symbols = nullptr;
            const int count = xkb_keymap_key_get_syms_by_level(keymap, keycode, layout, level, &symbols);
            for (int i = 0; i < count; ++i) {
                if (symbols[i] == search->keysym) {
                    if (std::find(search->found.begin(), search->found.end(), keycode) == search->found.end())
                        search->found.push_back(static_cast<xcb_keycode_t>(keycode));
                    return;
                }
            }
        }
    }
}

} // namespace

// Takes over the caller's references to both objects; the destructor drops them. The masks are
// computed in the body because the search reads m_keymap.
KeyboardMap::KeyboardMap(xkb_context* context, xkb_keymap* keymap)
    : m_context(context)
    , m_keymap(keymap)
{
    m_altMask = realModifiersOfKeys({XKB_KEY_Alt_L, XKB_KEY_Alt_R, XKB_KEY_Meta_L, XKB_KEY_Meta_R}, false);
    m_superMask = realModifiersOfKeys({XKB_KEY_Super_L, XKB_KEY_Super_R}, false);
    m_numLockMask = realModifiersOfKeys({XKB_KEY_Num_Lock}, true);
}

KeyboardMap::~KeyboardMap()
{
    xkb_keymap_unref(m_keymap);
    xkb_context_unref(m_context);
}

std::unique_ptr<KeyboardMap> KeyboardMap::fromServer(xcb_connection_t* connection, std::int32_t deviceId)
{
    // The keymap comes from the server, so the context needs no include paths; fromNames keeps
    // them because it compiles from the installed XKB files.
    xkb_context* context = xkb_context_new(
        static_cast<xkb_context_flags>(XKB_CONTEXT_NO_DEFAULT_INCLUDES | XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
    if (!context)
        return nullptr;
    xkb_keymap* keymap = xkb_x11_keymap_new_from_device(context, connection, deviceId, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap) {
        xkb_context_unref(context);
        return nullptr;
    }
    return std::unique_ptr<KeyboardMap>(new KeyboardMap(context, keymap));
}

std::unique_ptr<KeyboardMap> KeyboardMap::fromNames(const char* layout, const char* variant)
{
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
    if (!context)
        return nullptr;
    xkb_rule_names names{};
    names.layout = layout;
    names.variant = variant;
    xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap) {
        xkb_context_unref(context);
        return nullptr;
    }
    return std::unique_ptr<KeyboardMap>(new KeyboardMap(context, keymap));
}

std::vector<xcb_keycode_t> KeyboardMap::keycodesForKeysym(std::uint32_t keysym) const
{
    // Keys that give the symbol without Shift win. On a US keymap "1" is found here, while "!" has
    // no such key and is found on the "1" key by the second pass.
    SymbolSearch unshifted{keysym, true, {}};
    xkb_keymap_key_for_each(m_keymap, collectKey, &unshifted);
    if (!unshifted.found.empty())
        return unshifted.found;
    SymbolSearch anyLevel{keysym, false, {}};
    xkb_keymap_key_for_each(m_keymap, collectKey, &anyLevel);
    return anyLevel.found;
}

std::vector<xcb_keycode_t> KeyboardMap::keycodesTyping(char32_t character, bool shifted, std::uint32_t layout) const
{
    const xkb_keysym_t keysym = xkb_utf32_to_keysym(character);
    const xkb_mod_index_t shift = xkb_keymap_mod_get_index(m_keymap, XKB_MOD_NAME_SHIFT);
    // NoSymbol must not reach the loop below, where it would match the keys that type nothing.
    if (keysym == XKB_KEY_NoSymbol || shift == XKB_MOD_INVALID)
        return {};
    xkb_state* state = xkb_state_new(m_keymap);
    if (!state)
        return {};
    // The state works out each key's level from its type, and wraps the layout index for keys
    // with fewer layouts, as typing would.
    xkb_state_update_mask(state, shifted ? xkb_mod_mask_t{1} << shift : 0, 0, 0, 0, 0, layout);
    std::vector<xcb_keycode_t> found;
    // X core keycodes end at 255, so the cast below loses nothing.
    const xkb_keycode_t last = std::min<xkb_keycode_t>(xkb_keymap_max_keycode(m_keymap), 255);
    for (xkb_keycode_t keycode = xkb_keymap_min_keycode(m_keymap); keycode <= last; ++keycode) {
        if (xkb_state_key_get_one_sym(state, keycode) == keysym)
            found.push_back(static_cast<xcb_keycode_t>(keycode));
    }
    xkb_state_unref(state);
    return found;
}

std::optional<std::uint32_t> KeyboardMap::keysymForKeycode(xcb_keycode_t keycode) const
{
    const xkb_keysym_t* symbols = nullptr;
    // Looks only at the first layout and its unshifted level; if that level has several symbols,
    // the first is returned.
    if (xkb_keymap_key_get_syms_by_level(m_keymap, keycode, 0, 0, &symbols) < 1)
        return std::nullopt;
    return symbols[0];
}

// The keymap does not say which real modifier a virtual one (Alt, Super, NumLock) lives on, but
// pressing the key in a scratch state shows which real modifiers its action sets.
std::uint16_t KeyboardMap::realModifiersOfKeys(std::initializer_list<std::uint32_t> keysyms, bool locked) const
{
    for (const std::uint32_t keysym : keysyms) {
        SymbolSearch search{keysym, true, {}};
        xkb_keymap_key_for_each(m_keymap, collectKey, &search);
        for (const xcb_keycode_t keycode : search.found) {
            // A fresh state for each key keeps the modifiers of one from showing up in the result
            // of the next.
            xkb_state* state = xkb_state_new(m_keymap);
            if (!state)
                return 0;
            xkb_state_update_key(state, keycode, XKB_KEY_DOWN);
            // Alt and Super act while held and show as depressed; Num Lock toggles, so its
            // modifier is read from the locked ones.
            const xkb_mod_mask_t mods =
                xkb_state_serialize_mods(state, locked ? XKB_STATE_MODS_LOCKED : XKB_STATE_MODS_DEPRESSED);
            xkb_state_unref(state);
            // Drops Shift, Lock and Control as well as the virtual modifiers above bit 7. An Alt
            // key on Mod1 leaves 0x08.
            const auto real = static_cast<std::uint16_t>(mods & assignableModifiers);
            if (real != 0)
                return real;
        }
    }
    // 0 means the keymap has no such modifier: resolveChord then refuses the chord, and
    // lockVariants leaves NumLock out.
    return 0;
}

} // namespace quorbi::x11
