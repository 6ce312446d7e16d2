/*
 * Tries six payload kinds in turn on the same JSON; the short-circuiting chain stops at the first
 * that decodes, with its value already in the shared result.
 */
#include "radial/SlotDropDecoder.h"

namespace quorbi {

namespace {

template <typename Payload> bool tryDecode(const QByteArray& json, std::optional<SlotDropPayload>& result)
{
    auto decoded = Payload::fromJson(json);
    if (!decoded)
        return false;
    // Naming the alternative builds exactly that kind, leaving no choice to the variant's
    // converting constructor.
    result.emplace(std::in_place_type<Payload>, std::move(decoded).value());
    return true;
}

} // namespace

std::optional<SlotDropPayload> SlotDropDecoder::decode(const QByteArray& json)
{
    std::optional<SlotDropPayload> result;
    if (tryDecode<DraggableKey>(json, result) || tryDecode<DraggableFile>(json, result)
        || tryDecode<DraggableFolder>(json, result) || tryDecode<DraggableWebsite>(json, result)
        || tryDecode<DraggableTerminalCommand>(json, result) || tryDecode<DraggableApp>(json, result))
        return result;
    return std::nullopt;
}

} // namespace quorbi
