#pragma once

#include <QByteArray>
#include <QColor>
#include <QPixmap>
#include <QString>

#include <optional>

class QLabel;
class QToolButton;
class QWidget;

namespace quorbi {

// The widgets the two item editors share: field labels, the form's close
// button, the "Ready" preview and the red message row, and the placeholder shown until the
// catalogue model is there.
class EditorFormParts {
public:
    // 11 pt, medium, secondary colour; the label of `buddy` for assistive technology (a pop-up
    // picker's own name is its current entry).
    static QLabel* fieldLabel(const QString& text, QWidget* parent, QWidget* buddy = nullptr);
    // The form's close button: the xmark symbol without a bezel, named "Close".
    static QToolButton* closeButton(QWidget* parent);
    // A row of a 32 x 32 picture (`image`) and "Ready" in green.
    static QWidget* previewRow(QLabel*& image, QWidget* parent);
    // A red row of the warning symbol and `message`.
    static QWidget* messageRow(QLabel*& message, QWidget* parent);
    // "Loading..." with a spinner.
    static QWidget* placeholder(QWidget* parent);
    // The symbol drawn in `color` at `points`.
    static void setSymbol(QLabel* label, const QString& symbol, qreal points, const QColor& color);
    // Icon data drawn into a square of `points` with its aspect ratio kept; null when it is no
    // picture.
    static QPixmap iconPixmap(const std::optional<QByteArray>& data, qreal points, qreal devicePixelRatio);
    // A label's text colour.
    static void setTextColor(QLabel* label, const QColor& color);
};

} // namespace quorbi
