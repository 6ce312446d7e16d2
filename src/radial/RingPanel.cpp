#include "radial/RingPanel.h"

#include "radial/RingBackdrop.h"

namespace quorbi {

RingPanel::RingPanel(x11::XConnection* connection, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_connection(connection)
    , m_backdrop(new RingBackdrop(this))
{
    resize(500, 500);
}

RingPanel::~RingPanel() = default;

void RingPanel::setContent(QWidget* content)
{
    m_content = content;
}
void RingPanel::setFrame(double, double, double side)
{
    m_side = side;
}
void RingPanel::present(std::uint32_t)
{
    show();
}
void RingPanel::dismiss()
{
    hide();
}
void RingPanel::setContentDiameter(double diameter)
{
    m_contentDiameter = diameter;
}
bool RingPanel::hasCompositor() const
{
    return false;
}
void RingPanel::paintEvent(QPaintEvent*)
{
}
void RingPanel::resizeEvent(QResizeEvent*)
{
}

} // namespace quorbi
