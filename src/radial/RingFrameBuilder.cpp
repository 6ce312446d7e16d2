#include "radial/RingFrameBuilder.h"

namespace quorbi {

struct RingFrameBuilder::State {
    RingViewInputs inputs;
};

RingFrameBuilder::RingFrameBuilder(AnimationEngine&, IconCache&)
    : m_state(std::make_unique<State>())
{
}

RingFrameBuilder::~RingFrameBuilder() = default;

void RingFrameBuilder::update(const RingViewInputs& inputs)
{
    m_state->inputs = inputs;
}

const RingViewInputs& RingFrameBuilder::inputs() const
{
    return m_state->inputs;
}

RingFrame RingFrameBuilder::frame() const
{
    RingFrame frame;
    frame.canvasSize = m_state->inputs.canvasSize;
    frame.centre = QPointF(frame.canvasSize.width() / 2.0, frame.canvasSize.height() / 2.0);
    return frame;
}

} // namespace quorbi
