#include "components/SettingsPage.h"

#include "components/SettingsSection.h"
#include "components/Theme.h"

#include <QVBoxLayout>

namespace quorbi {

SettingsPage::SettingsPage(QWidget* parent)
    : QScrollArea(parent)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The page is no stop of its own: Tab goes from one control on it to the next, and the
    // scroll area brings the focused one into view.
    setFocusPolicy(Qt::NoFocus);
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("settingsPageContent"));
    m_column = new QVBoxLayout(content);
    const int margin = Theme::px(Theme::pageMargin);
    m_column->setContentsMargins(margin, margin, margin, margin);
    m_column->setSpacing(Theme::px(Theme::sectionSpacing));
    m_column->setAlignment(Qt::AlignTop);
    m_column->addStretch(1);
    setWidget(content);
    // The page shares the window's background; the scroll area's viewport would paint the base.
    viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
}

SettingsSection* SettingsPage::addSection(const QString& title)
{
    auto* section = new SettingsSection(title, widget());
    addWidget(section);
    return section;
}

void SettingsPage::addWidget(QWidget* widget)
{
    // Keep the trailing stretch last, so the column stays at the top.
    m_column->insertWidget(m_column->count() - 1, widget);
}

} // namespace quorbi
