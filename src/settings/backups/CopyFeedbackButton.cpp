/*
 * Turns one flag into the button's text, symbol, colours and enabled state, leaving it to the
 * owner to switch the flag back.
 */
#include "settings/backups/CopyFeedbackButton.h"

#include "components/NamedColors.h"
#include "components/Theme.h"

namespace quorbi {

CopyFeedbackButton::CopyFeedbackButton(QWidget* parent)
    : GeneralButtonStyle(tr("Copy"), QStringLiteral("doc.on.doc"), parent)
{
    setFont(Theme::font(this, 11));
    setLook(Look::advanced);
    setHoverFill(true);
    setLabelSpacing(4);
    setLabelFrame(QSizeF(55, 16));
}

void CopyFeedbackButton::setShowsFeedback(bool showsFeedback)
{
    // Stored first, because symbolName() below picks the symbol from this member.
    m_showsFeedback = showsFeedback;
    setText(showsFeedback ? tr("Copied") : tr("Copy"));
    setSymbolName(symbolName());
    setAccessibleName(text());
    setEnabled(!showsFeedback);
    if (showsFeedback) {
        const QColor green = NamedColors::color(NamedColors::Name::green, palette());
        setBackgroundOverride(Theme::withOpacity(green, 0.5), green);
    } else {
        // Default-constructed colours are invalid, which here stands for no override.
        setBackgroundOverride(QColor(), QColor());
    }
}

} // namespace quorbi
