#pragma once

#include <QWidget>

namespace quorbi {

// What a catalogue page shows while the settings window has no catalogue model yet: the
// progress indicator above "Loading configuration...", centred.
class CatalogueLoadingView : public QWidget {
    Q_OBJECT
public:
    explicit CatalogueLoadingView(QWidget* parent = nullptr);
};

} // namespace quorbi
