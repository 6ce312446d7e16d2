/*
 * Wraps a frameless line edit in a self-painted capsule and reports its text changes. Typing,
 * setText and the clear button all go through the line edit, whose textChanged signal updates the
 * button and is passed on. Focus changes are caught by an event filter, which either starts an
 * animation of the outline or just asks for a repaint. paintEvent reads the strength from
 * outlineStrength and remembers it, so that engine frames cause a repaint only while the value is
 * moving.
 */
#include "settings/window/SettingsSearchField.h"

#include "components/AnimatedValue.h"
#include "components/AnimationEngine.h"
#include "components/Theme.h"
#include "shared/symbols/Symbols.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>

namespace quorbi {

namespace {

// `ratio` is the screen's pixel ratio, passed on so that the symbol can be rendered for that
// screen.
QPixmap symbolPixmap(const QString& name, qreal size, const QColor& color, qreal ratio)
{
    return QPixmap::fromImage(Symbols::tinted(name, size, color, ratio));
}

} // namespace

SettingsSearchField::SettingsSearchField(QWidget* parent)
    : QWidget(parent)
    , m_edit(new QLineEdit(this))
    , m_clear(new QToolButton(this))
{
    setObjectName(QStringLiteral("settingsSearchField"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(Theme::px(8), Theme::px(6), Theme::px(8), Theme::px(6));
    row->setSpacing(Theme::px(6));

    auto* glass = new QLabel(this);
    glass->setPixmap(
        symbolPixmap(QStringLiteral("magnifyingglass"), 12, Theme::secondary(palette()), devicePixelRatioF()));
    glass->setFixedSize(Theme::px(12), Theme::px(12));
    row->addWidget(glass);

    m_edit->setObjectName(QStringLiteral("settingsSearchEdit"));
    m_edit->setPlaceholderText(QStringLiteral("Search"));
    m_edit->setAccessibleName(QStringLiteral("Search"));
    m_edit->setFrame(false);
    m_edit->setFont(Theme::font(this, 13));
    m_edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    // The edit's own background must be see-through, otherwise it would cover the capsule that the
    // parent paints beneath it.
    QPalette transparent = m_edit->palette();
    transparent.setColor(QPalette::Base, Qt::transparent);
    m_edit->setPalette(transparent);
    // Focus events go to the inner edit, not to this widget, so the outline can follow them only
    // through a filter.
    m_edit->installEventFilter(this);
    row->addWidget(m_edit, 1);

    m_clear->setObjectName(QStringLiteral("settingsSearchClear"));
    m_clear->setAutoRaise(true);
    m_clear->setToolTip(QStringLiteral("Clear search"));
    m_clear->setAccessibleName(QStringLiteral("Clear search"));
    m_clear->setIcon(
        QIcon(symbolPixmap(QStringLiteral("xmark.circle.fill"), 13, Theme::secondary(palette()), devicePixelRatioF())));
    m_clear->setIconSize(QSize(Theme::px(13), Theme::px(13)));
    m_clear->setCursor(Qt::PointingHandCursor);
    m_clear->setVisible(false);
    row->addWidget(m_clear);

    // The button is updated before the signal goes out, so listeners find the field in its new
    // state. Setting the same text again changes nothing in the line edit and therefore emits
    // nothing.
    connect(m_edit, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_clear->setVisible(!text.isEmpty());
        emit textChanged(text);
    });
    // Clearing runs the handler above, which hides this button and reports the empty text; the
    // focus is given up after that.
    connect(m_clear, &QToolButton::clicked, this, [this] {
        m_edit->clear();
        removeFocus();
    });
}

// Defined here because the header only declares AnimatedValue, and the unique_ptr needs the full
// type to delete it.
SettingsSearchField::~SettingsSearchField() = default;

// The old frame connection goes first, since its handler dereferences m_outline without a test and
// must not run once that is reset.
void SettingsSearchField::setAnimationEngine(AnimationEngine* engine)
{
    disconnect(m_frameConnection);
    m_outline.reset();
    if (!engine)
        return;
    // Starts at the value that fits the present focus, so attaching an engine to a focused field
    // does not fade the outline in again.
    m_outline = std::make_unique<AnimatedValue>(*engine, m_edit->hasFocus() ? 1.0 : 0.0);
    // Once the animation rests, the value equals the one last painted and further frames cost no
    // repaint.
    m_frameConnection = connect(engine, &AnimationEngine::frame, this, [this] {
        if (m_outline->value() != m_paintedOutline)
            update();
    });
}

double SettingsSearchField::outlineStrength() const
{
    if (!m_outline)
        return m_edit->hasFocus() ? 1.0 : 0.0;
    return m_outline->value();
}

QString SettingsSearchField::text() const
{
    return m_edit->text();
}

void SettingsSearchField::setText(const QString& text)
{
    m_edit->setText(text);
}

bool SettingsSearchField::hasFieldFocus() const
{
    return m_edit->hasFocus();
}

void SettingsSearchField::removeFocus()
{
    if (m_edit->hasFocus())
        m_edit->clearFocus();
}

// The height never falls below the scaled 28, even when the contents with their margins need less.
QSize SettingsSearchField::sizeHint() const
{
    const QSize inner = layout()->sizeHint();
    return {inner.width(), std::max(inner.height(), Theme::px(28))};
}

void SettingsSearchField::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moving the edges in by half a unit keeps the 1 wide outline inside the widget. A 200 by 28
    // field gives a capsule of 199 by 27 with radius 13.5, so the ends are full half circles.
    const QRectF capsule = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = capsule.height() / 2;
    painter.setBrush(Theme::withOpacity(Theme::primary(palette()), 0.07));
    // Recorded for the frame handler, which compares it with the current value. At strength 0.5
    // the accent is drawn at opacity 0.25; at 0 there is no pen at all.
    m_paintedOutline = outlineStrength();
    if (m_paintedOutline > 0.0)
        painter.setPen(QPen(Theme::withOpacity(Theme::accent(palette()), 0.5 * m_paintedOutline), 1));
    else
        painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(capsule, radius, radius);
}

bool SettingsSearchField::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only observed: the base class call below lets it go on to the line edit, which
    // still needs it for its cursor.
    if (watched == m_edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        if (m_outline)
            m_outline->animateTo(event->type() == QEvent::FocusIn ? 1.0 : 0.0,
                                 AnimationCurve::easeInOut(outlineSeconds));
        update();
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace quorbi
