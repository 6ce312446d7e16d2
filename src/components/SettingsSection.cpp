/*
 * Builds a header label above an empty card, which callers then fill with rows through its
 * accessor.
 */
#include "components/SettingsSection.h"

#include "components/SettingsCard.h"
#include "components/Theme.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quorbi {

SettingsSection::SettingsSection(const QString& title, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Theme::px(Theme::rowSpacing));
    m_header = new QLabel(title, this);
    m_header->setFont(Theme::font(this, Theme::headerPoints, QFont::Medium));
    QPalette palette = m_header->palette();
    // The dimmed colour is worked out from the section's palette, not the label's, and only the
    // label's text role is replaced.
    palette.setColor(QPalette::WindowText, Theme::secondary(this->palette()));
    m_header->setPalette(palette);
    m_card = new SettingsCard(this);
    layout->addWidget(m_header);
    layout->addWidget(m_card);
}

} // namespace quorbi
