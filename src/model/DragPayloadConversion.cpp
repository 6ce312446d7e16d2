/*
 * Copies four attributes of a stored command into a drag payload by position, so their order must
 * match the constructor's parameters.
 */
#include "model/DragPayloadConversion.h"

namespace quorbi {

DraggableTerminalCommand DragPayloadConversion::draggableTerminalCommand(const SavedTerminalCommand& command)
{
    return DraggableTerminalCommand(command.name(), command.command(), command.terminalApp(), command.iconData());
}

} // namespace quorbi
