#pragma once

#include "components/LoadingIndicator.h"

namespace quorbi {

// What a catalogue tab shows until the window has made the catalogue model: the spinner above
// "Loading configuration...", centred in the tab's space.
class LoadingConfigurationView : public LoadingIndicator {
    Q_OBJECT
public:
    static inline const QString text = QStringLiteral("Loading configuration...");

    explicit LoadingConfigurationView(QWidget* parent = nullptr);
};

} // namespace quorbi
