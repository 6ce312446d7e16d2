#pragma once

#include "shared/drag/DraggableApp.h"
#include "shared/drag/DraggableFile.h"
#include "shared/drag/DraggableFolder.h"
#include "shared/drag/DraggableKey.h"
#include "shared/drag/DraggableTerminalCommand.h"
#include "shared/drag/DraggableWebsite.h"

#include <QByteArray>

#include <optional>
#include <variant>

namespace quorbi {

// What a slot takes when something is dropped on it. A dragged shortcut is not among them:
// slots are rearranged by the edit-mode drag, not by dropping.
using SlotDropPayload = std::variant<DraggableKey, DraggableFile, DraggableFolder, DraggableWebsite,
                                     DraggableTerminalCommand, DraggableApp>;

// Reads the JSON of one drag payload as the first kind that decodes, in the order of
// SlotDropPayload. Each kind decodes only from an object of its own "type", so the order
// matters only for payloads that fail their own kind.
class SlotDropDecoder {
public:
    // Logged on the "drag" category when a drop decodes as none of them.
    static constexpr char failureMessage[] =
        "⚠️ Could not decode drop data as app, folder, file, website, command, or shortcut";

    // Nothing when no kind decodes (invalid JSON, another "type", missing members).
    static std::optional<SlotDropPayload> decode(const QByteArray& json);
};

} // namespace quorbi
