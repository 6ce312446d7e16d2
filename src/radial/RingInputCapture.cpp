#include "radial/RingInputCapture.h"

#include "platform/x11/RawInputSource.h"

#include <QWidget>

namespace quorbi {

RingInputCapture::RingInputCapture(QWidget* ringWindow, x11::RawInputSource* rawInput, KeyCodeLookup keyCodeLookup,
                                   QObject* parent)
    : QObject(parent)
    , m_ringWindow(ringWindow)
    , m_rawInput(rawInput)
    , m_keyCodeLookup(std::move(keyCodeLookup))
{
}

RingInputCapture::~RingInputCapture() = default;

void RingInputCapture::setEnableScrollMonitoring(bool enable)
{
    m_enableScrollMonitoring = enable;
}
void RingInputCapture::setEnabled(bool enabled)
{
    m_isEnabled = enabled;
}
bool RingInputCapture::shouldCaptureScroll(const QPoint&) const
{
    return true;
}
bool RingInputCapture::hasGlobalKeyMonitor() const
{
    return m_globalKeyTap != nullptr;
}
bool RingInputCapture::eventFilter(QObject* watched, QEvent* event)
{
    return QObject::eventFilter(watched, event);
}

} // namespace quorbi
