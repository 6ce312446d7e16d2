#pragma once

#include <QByteArray>
#include <QImage>
#include <QPalette>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QToolButton;

namespace quorbi {

class IconCache;
class Shortcut;

// One row of the Hotkeys page's "Assigned Keys" list: the key in a small cap, the item's icon
// and name, and a remove button that runs `onRemove`. The row changes no data itself. GUI thread.
class KeyAssignmentRow : public QWidget {
    Q_OBJECT
public:
    // `iconCache` may be null: then icon data is decoded without being kept.
    KeyAssignmentRow(const QString& key, std::shared_ptr<Shortcut> shortcut, IconCache* iconCache,
                     std::function<void()> onRemove, QWidget* parent = nullptr);

    const QString& key() const { return m_key; }
    const std::shared_ptr<Shortcut>& shortcut() const { return m_shortcut; }
    QToolButton* removeButton() const { return m_removeButton; }
    QLabel* nameLabel() const { return m_nameLabel; }
    // The symbol shown in place of a missing icon image; empty when the image is shown.
    const QString& iconSymbol() const { return m_iconSymbol; }
    // Whether the row shows `key` for `shortcut` just as a row made now would: the same key and
    // shortcut, whose name and icon have not changed since, in the same colours.
    bool showsCurrently(const QString& key, const std::shared_ptr<Shortcut>& shortcut) const;

    static inline const QString removeHelpText = QStringLiteral("Remove launch key assignment");

    // The shortcut's icon image: looked up in the cache by its bytes, or decoded and kept there;
    // nothing without icon data or for bytes that are no image (those are not kept).
    static std::optional<QImage> iconImage(const Shortcut& shortcut, IconCache* iconCache);
    // The symbol for a shortcut without an icon image: "terminal" for a terminal command,
    // "app.fill" otherwise.
    static QString fallbackSymbol(const Shortcut& shortcut);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void elideName();

    QString m_key;
    std::shared_ptr<Shortcut> m_shortcut;
    std::function<void()> m_onRemove;
    QString m_iconSymbol;
    // What the row was made from, beyond the key and shortcut.
    QString m_shownName;
    std::optional<QByteArray> m_shownIconData;
    QPalette m_shownPalette;
    QLabel* m_nameLabel = nullptr;
    QToolButton* m_removeButton = nullptr;
};

} // namespace quorbi
