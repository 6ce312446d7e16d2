#pragma once

namespace quorbi {

// placeholder until the settings tabs land

} // namespace quorbi
