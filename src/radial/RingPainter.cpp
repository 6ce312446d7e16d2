#include "radial/RingPainter.h"

#include <QPainter>

namespace quorbi {

struct RingPainter::Caches { };

RingPainter::RingPainter()
    : m_caches(std::make_unique<Caches>())
{
}

RingPainter::~RingPainter() = default;

void RingPainter::paint(QPainter&, const RingFrame&, const Backdrop&)
{
}

} // namespace quorbi
