#include "radial/RingInputCapture.h"

#include "platform/x11/InputEvent.h"
#include "platform/x11/MacKeyCodeTable.h"
#include "platform/x11/RawInputSource.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

namespace quorbi {

namespace {

constexpr std::uint32_t escapeKey = 53;
constexpr std::uint32_t returnKey = 36;
constexpr std::uint32_t leftArrowKey = 123;
constexpr std::uint32_t rightArrowKey = 124;
constexpr std::uint32_t downArrowKey = 125;
constexpr std::uint32_t upArrowKey = 126;

bool isRingKey(std::uint32_t macKeyCode)
{
    return macKeyCode == escapeKey || macKeyCode == returnKey
        || (macKeyCode >= leftArrowKey && macKeyCode <= upArrowKey);
}

// The key code of a key event: through its keysym when the platform gives one, else through the
// toolkit's key (synthetic events). The keypad's Enter and arrows are other keys than Return and
// the arrows, as they are on the keyboards the key codes come from.
std::optional<std::uint32_t> macKeyCodeOf(const QKeyEvent& event)
{
    if (event.nativeVirtualKey() != 0)
        return x11::MacKeyCodeTable::keyCodeForKeysym(event.nativeVirtualKey());
    const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
    switch (event.key()) {
    case Qt::Key_Escape:
        return escapeKey;
    case Qt::Key_Return:
        return keypad ? std::nullopt : std::optional<std::uint32_t>(returnKey);
    case Qt::Key_Left:
        return keypad ? std::nullopt : std::optional<std::uint32_t>(leftArrowKey);
    case Qt::Key_Right:
        return keypad ? std::nullopt : std::optional<std::uint32_t>(rightArrowKey);
    case Qt::Key_Down:
        return keypad ? std::nullopt : std::optional<std::uint32_t>(downArrowKey);
    case Qt::Key_Up:
        return keypad ? std::nullopt : std::optional<std::uint32_t>(upArrowKey);
    default:
        return std::nullopt;
    }
}

QWidget* settingsWindow()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window->objectName() == QLatin1String("settings"))
            return window;
    }
    return nullptr;
}

} // namespace

RingInputCapture::RingInputCapture(QWidget* ringWindow, x11::RawInputSource* rawInput, KeyCodeLookup keyCodeLookup,
                                   QObject* parent)
    : QObject(parent)
    , m_ringWindow(ringWindow)
    , m_rawInput(rawInput)
    , m_keyCodeLookup(std::move(keyCodeLookup))
{
    // The wheel and middle-click monitors live in the same filter as the local key monitor; the
    // filter stays installed for the capture's whole life and each monitor checks its switch.
    qApp->installEventFilter(this);
    setupKeyMonitors();
}

RingInputCapture::~RingInputCapture()
{
    qApp->removeEventFilter(this);
}

void RingInputCapture::setEnableScrollMonitoring(bool enable)
{
    m_enableScrollMonitoring = enable;
}

void RingInputCapture::setEnabled(bool enabled)
{
    if (m_isEnabled == enabled)
        return;
    m_isEnabled = enabled;
    setupKeyMonitors();
}

bool RingInputCapture::hasGlobalKeyMonitor() const
{
    return m_globalKeyTap != nullptr;
}

void RingInputCapture::setupKeyMonitors()
{
    m_globalKeyTap.reset();
    m_localKeysInstalled = m_isEnabled;
    if (!m_isEnabled || !m_rawInput)
        return;
    QPointer<RingInputCapture> self(this);
    m_globalKeyTap = m_rawInput->createKeyTap([self](const x11::InputEvent& event) {
        if (self)
            self->handleGlobalKey(event);
    });
}

QPoint RingInputCapture::cursorPosition() const
{
    return m_cursorPosition ? m_cursorPosition() : QCursor::pos();
}

bool RingInputCapture::ringWindowShownAt(const QPoint& globalPosition) const
{
    return m_ringWindow && m_ringWindow->isVisible() && m_ringWindow->frameGeometry().contains(globalPosition);
}

bool RingInputCapture::shouldCaptureScroll(const QPoint& globalPosition) const
{
    if (!m_ringWindow)
        return false;
    if (QWidget* settings = settingsWindow();
        settings && settings->isVisible() && settings->frameGeometry().contains(globalPosition)) {
        return false;
    }
    // Our frontmost window at the point decides; none of ours there (the list says nothing) counts
    // as the ring's.
    QWidget* topLevel = QApplication::topLevelAt(globalPosition);
    return !topLevel || topLevel == m_ringWindow->window();
}

bool RingInputCapture::keyIsForTheRing(const QObject* receiver) const
{
    // An open popup menu gets every key, wherever the toolkit first delivers it: its entries are
    // chosen with the arrows and Return, and Escape closes it, not the ring beneath it.
    if (!m_ringWindow || QApplication::activePopupWidget())
        return false;
    // Another window of ours with the focus (the settings window, a dialog) gets its keys too.
    const QWidget* ringTopLevel = m_ringWindow->window();
    if (receiver->isWidgetType())
        return static_cast<const QWidget*>(receiver)->window() == ringTopLevel;
    if (receiver->isWindowType())
        return receiver == ringTopLevel->windowHandle();
    return true;
}

void RingInputCapture::dispatchKey(std::uint32_t macKeyCode)
{
    switch (macKeyCode) {
    case escapeKey:
        if (onEscape)
            onEscape();
        break;
    case returnKey:
        if (onEnter)
            onEnter();
        break;
    case rightArrowKey:
    case downArrowKey:
        if (onArrowKey)
            onArrowKey(ArrowKeyDirection::clockwise);
        break;
    case leftArrowKey:
    case upArrowKey:
        if (onArrowKey)
            onArrowKey(ArrowKeyDirection::counterClockwise);
        break;
    default:
        break;
    }
}

void RingInputCapture::handleGlobalKey(const x11::InputEvent& event)
{
    if (!m_isEnabled || event.type != x11::InputEventType::keyDown || !m_keyCodeLookup)
        return;
    // A key typed into a window of ours reaches the local filter; acting here too would count it twice.
    const bool ownFocus = m_ownWindowHasFocus ? m_ownWindowHasFocus() : QGuiApplication::focusWindow() != nullptr;
    if (ownFocus)
        return;
    const std::optional<std::uint32_t> macKeyCode = m_keyCodeLookup(event.keycode);
    if (!macKeyCode || !isRingKey(*macKeyCode))
        return;
    const std::uint32_t code = *macKeyCode;
    const std::uint32_t time = event.time;
    QMetaObject::invokeMethod(
        this,
        [this, code, time] {
            if (!m_isEnabled || !m_ringWindow || !m_ringWindow->isVisible() || toolkitHadKeyAt(time))
                return;
            dispatchKey(code);
        },
        Qt::QueuedConnection);
}

bool RingInputCapture::toolkitHadKeyAt(std::uint32_t time) const
{
    if (time == 0 || !m_lastToolkitKeyTime)
        return false;
    // Server times wrap; the signed difference orders any two within about 24 days.
    return static_cast<std::int32_t>(time - *m_lastToolkitKeyTime) <= 0;
}

bool RingInputCapture::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress: {
        const auto* keyEvent = static_cast<QKeyEvent*>(event);
        // Noted for every window of ours, and at the override too: a shortcut that takes the key
        // there leaves no key press behind.
        if (const auto time = static_cast<std::uint32_t>(keyEvent->timestamp()); time != 0)
            m_lastToolkitKeyTime = time;
        if (!m_isEnabled || !keyIsForTheRing(watched))
            break;
        const std::optional<std::uint32_t> macKeyCode = macKeyCodeOf(*keyEvent);
        if (!macKeyCode || !isRingKey(*macKeyCode))
            break;
        // Accepting the override keeps a shortcut of the focused widget from taking the key; the
        // key press that follows is the one that acts.
        event->accept();
        if (event->type() == QEvent::KeyPress)
            dispatchKey(*macKeyCode);
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto* mouseEvent = static_cast<QMouseEvent*>(event);
        if (mouseEvent->button() != Qt::MiddleButton || !ringWindowShownAt(cursorPosition()))
            break;
        // A double click is the second press of a pair whose press was already counted.
        if (event->type() == QEvent::MouseButtonPress && onMiddleClick)
            onMiddleClick();
        return true;
    }
    case QEvent::Wheel: {
        if (!m_enableScrollMonitoring)
            break;
        const QPoint position = cursorPosition();
        if (!ringWindowShownAt(position) || !shouldCaptureScroll(position))
            break;
        const auto* wheelEvent = static_cast<QWheelEvent*>(event);
        const int angle = wheelEvent->angleDelta().y();
        const double delta = angle != 0 ? angle : wheelEvent->pixelDelta().y();
        if (onScroll)
            onScroll(delta);
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace quorbi
