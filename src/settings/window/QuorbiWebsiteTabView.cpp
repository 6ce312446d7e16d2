/*
 * Builds a centred column of tile, caption and link button, all derived from one address. The host
 * is extracted once at construction and feeds the caption, the button's label and its accessible
 * name, while the full address is kept for opening. A click runs openWebsite, which checks the
 * address again under stricter rules before handing it to the desktop. Both small widgets paint
 * themselves entirely and use no style drawing.
 */
#include "settings/window/QuorbiWebsiteTabView.h"

#include "components/ContinuousCorners.h"
#include "components/Theme.h"
#include "settings/window/SettingTabTile.h"
#include "shared/symbols/Symbols.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace quorbi {

namespace {

// The 64 pt tile of the web-site tab's colours with its symbol at 32 pt.
class WebsiteTile : public QWidget {
public:
    explicit WebsiteTile(QWidget* parent)
        : QWidget(parent)
    {
        setFixedSize(Theme::px(64), Theme::px(64));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        SettingTabTile::paint(painter, QRectF(rect()), SettingTab::quorbiWebsite, 16, 32);
    }
};

// The host name and an arrow on an accent-tinted rounded rectangle (10 %, 20 % under the
// pointer) with a fixed accent outline.
class LinkButton : public QPushButton {
public:
    LinkButton(const QString& host, QWidget* parent)
        : QPushButton(host, parent)
    {
        setCursor(Qt::PointingHandCursor);
        // Makes Qt repaint the button when the pointer enters or leaves, which paintEvent relies
        // on because it reads underMouse().
        setAttribute(Qt::WA_Hover);
        setFont(Theme::font(this, 15, QFont::Medium));
    }

    QSize sizeHint() const override
    {
        const QFontMetrics metrics(font());
        // The same parts that paintEvent lays out: text, gap 8, arrow 13 and 24 on each side. With
        // px one to one, a text 100 wide gives 100 + 8 + 13 + 48 = 169. Change the gap or arrow in
        // both places.
        const int width = metrics.horizontalAdvance(text()) + Theme::px(8) + Theme::px(13) + 2 * Theme::px(24);
        const int height = std::max(metrics.height(), Theme::px(13)) + 2 * Theme::px(10);
        return {width, height};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor accent = Theme::accent(palette());
        // The half-pixel inset puts a one-unit outline on whole pixels inside the widget instead
        // of straddling its edge.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const QPainterPath shape = continuousRoundedRect(box, 6);
        painter.setPen(QPen(Theme::withOpacity(accent, 0.3), hasFocus() ? 2 : 1));
        painter.setBrush(Theme::withOpacity(accent, underMouse() ? 0.2 : 0.1));
        painter.drawPath(shape);

        const QFontMetricsF metrics(font());
        const qreal arrow = Theme::px(13);
        const qreal textWidth = metrics.horizontalAdvance(text());
        const qreal total = textWidth + Theme::px(8) + arrow;
        // Centres text, gap and arrow as one group: with a width of 169 and a total of 121, the
        // text starts at 24.
        qreal x = (width() - total) / 2;
        painter.setPen(Theme::primary(palette()));
        // The extra unit of width keeps a fractional text width from clipping the last glyph.
        painter.drawText(QRectF(x, 0, textWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
        x += textWidth + Theme::px(8);
        const QImage symbol =
            Symbols::tinted(QStringLiteral("arrow.up.right"), arrow, Theme::primary(palette()), devicePixelRatioF());
        // Without a symbol the text keeps its place and the arrow's space stays empty.
        if (!symbol.isNull())
            painter.drawImage(QRectF(x, (height() - arrow) / 2, arrow, arrow), symbol);
    }
};

} // namespace

QuorbiWebsiteTabView::QuorbiWebsiteTabView(const QString& address, QWidget* parent)
    : QWidget(parent)
    , m_address(address)
    , m_host(QUrl(address).host())
{
    setObjectName(QStringLiteral("quorbiWebsiteTab"));
    auto* column = new QVBoxLayout(this);
    column->setSpacing(Theme::px(24));
    // This stretch and the equal one after the block share the spare height, which centres the
    // block vertically.
    column->addStretch(1);

    auto* block = new QVBoxLayout;
    block->setSpacing(Theme::px(16));
    auto* tile = new WebsiteTile(this);
    block->addWidget(tile, 0, Qt::AlignHCenter);

    auto* captionLabel = new QLabel(caption(), this);
    captionLabel->setObjectName(QStringLiteral("websiteCaption"));
    captionLabel->setFont(Theme::font(this, 14));
    QPalette captionPalette = captionLabel->palette();
    captionPalette.setColor(QPalette::WindowText, Theme::secondary(palette()));
    captionLabel->setPalette(captionPalette);
    block->addWidget(captionLabel, 0, Qt::AlignHCenter);

    m_button = new LinkButton(m_host, this);
    m_button->setObjectName(QStringLiteral("websiteLink"));
    m_button->setAccessibleName(m_host);
    // The result of openWebsite is dropped here, so a refused address gives no feedback on a
    // click.
    connect(m_button, &QPushButton::clicked, this, [this] { openWebsite(); });
    block->addWidget(m_button, 0, Qt::AlignHCenter);

    column->addLayout(block);
    column->addStretch(1);
}

QString QuorbiWebsiteTabView::caption() const
{
    return QStringLiteral("Open %1 on the web").arg(m_host);
}

bool QuorbiWebsiteTabView::openWebsite() const
{
    // Strict parsing rejects malformed text that the default tolerant mode would repair. A
    // relative reference still counts as valid, hence the separate tests for scheme and host.
    const QUrl url(m_address, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        return false;
    // The outcome of openUrl is not examined, so true means only that the address passed the
    // checks and was handed on.
    QDesktopServices::openUrl(url);
    return true;
}

} // namespace quorbi
