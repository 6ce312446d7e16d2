/*
 * Passes the fixed text to the shared loading indicator and lets it expand with the space offered.
 */
#include "settings/window/LoadingConfigurationView.h"

namespace quorbi {

LoadingConfigurationView::LoadingConfigurationView(QWidget* parent)
    : LoadingIndicator(text, parent)
{
    setObjectName(QStringLiteral("loadingConfiguration"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

} // namespace quorbi
