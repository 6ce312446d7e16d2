#pragma once

#include "components/FileDialogs.h"

#include <QObject>

namespace quorbi {

// FileDialogs over QFileDialog windows (Qt's own dialog, so it looks the same on every desktop
// and needs no portal).
class QtFileDialogs final : public QObject, public FileDialogs {
    Q_OBJECT

public:
    explicit QtFileDialogs(QObject* parent = nullptr);

    void show(const FileDialogRequest& request, std::function<void(std::optional<QString>)> done) override;
};

} // namespace quorbi
