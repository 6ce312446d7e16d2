#pragma once

#include "radial/RingFrame.h"
#include "radial/RingViewInputs.h"

#include <memory>

namespace quorbi {

class AnimationEngine;
class IconCache;

// Turns the ring's inputs into frames. Each update() compares the new inputs with the previous
// ones and sets off the animations the change calls for (opening, placement springs, focus scale,
// edit-mode pulse, fades of badges, remove buttons, label and launching cover); frame() reads the
// animated values at the engine's present time. Icons are looked up in the icon cache once per
// change of the inputs, never per frame.
class RingFrameBuilder {
public:
    RingFrameBuilder(AnimationEngine& engine, IconCache& icons);
    ~RingFrameBuilder();
    RingFrameBuilder(const RingFrameBuilder&) = delete;
    RingFrameBuilder& operator=(const RingFrameBuilder&) = delete;

    void update(const RingViewInputs& inputs);
    const RingViewInputs& inputs() const;

    // The ring at the engine's present time.
    RingFrame frame() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace quorbi
