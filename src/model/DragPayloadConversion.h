#pragma once

#include "model/SavedTerminalCommand.h"
#include "shared/drag/DraggableTerminalCommand.h"

namespace quorbi {

// Drag payloads made from stored catalogue records.
class DragPayloadConversion {
public:
    // The command's name, command line, terminal and icon.
    static DraggableTerminalCommand draggableTerminalCommand(const SavedTerminalCommand& command);
};

} // namespace quorbi
