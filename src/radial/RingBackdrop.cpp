#include "radial/RingBackdrop.h"

namespace quorbi {

RingBackdrop::RingBackdrop(QObject* parent)
    : QObject(parent)
{
}

bool RingBackdrop::grab(const QRect& rect)
{
    m_rect = rect;
    return false;
}

void RingBackdrop::blur()
{
}

QImage RingBackdrop::blurImage(const QImage& image, int)
{
    return image;
}

} // namespace quorbi
