#pragma once

#include "components/GeneralButtonStyle.h"

namespace quorbi {

// A Copy button that confirms a copy: while `showsFeedback` is on it reads "Copied" with a
// checkmark on a green fill (50 %) with a green outline, which takes the place of the hover
// fill, and it is disabled so that a second copy cannot restart the confirmation; otherwise it
// is a plain "Copy" button. Its label keeps one size (55 x 16 pt) for both texts.
class CopyFeedbackButton : public GeneralButtonStyle {
    Q_OBJECT
public:
    explicit CopyFeedbackButton(QWidget* parent = nullptr);

    bool showsFeedback() const { return m_showsFeedback; }
    void setShowsFeedback(bool showsFeedback);
    QString symbolName() const { return m_showsFeedback ? QStringLiteral("checkmark") : QStringLiteral("doc.on.doc"); }

private:
    bool m_showsFeedback = false;
};

} // namespace quorbi
