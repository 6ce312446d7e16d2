#include "radial/RingHitTester.h"

namespace quorbi {

RingHit RingHitTester::hitTest(const RingFrame&, QPointF)
{
    return {};
}

} // namespace quorbi
