#include "radial/RingPlaceholderView.h"

#include "radial/RingInputCapture.h"
#include "radial/WindowManager.h"

namespace quorbi {

RingPlaceholderView::RingPlaceholderView(RadialMenuViewModel*, WindowManager* windowManager, RingInputCapture* capture,
                                         QWidget* parent)
    : QWidget(parent)
    , m_windowManager(windowManager)
    , m_capture(capture)
{
}

RingPlaceholderView::~RingPlaceholderView() = default;
void RingPlaceholderView::paintEvent(QPaintEvent*)
{
}
void RingPlaceholderView::showEvent(QShowEvent*)
{
}

} // namespace quorbi
