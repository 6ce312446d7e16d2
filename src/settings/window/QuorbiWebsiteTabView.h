#pragma once

#include <QWidget>

class QPushButton;

namespace quorbi {

// The last tab: a link to the product's web site, centred in the pane. A 64 pt tile, the caption
// "Open <host> on the web" and a button labelled with the host name that opens the address in
// the user's browser; an address that is not a valid URL opens nothing.
class QuorbiWebsiteTabView : public QWidget {
    Q_OBJECT
public:
    // `address` is the site's address, normally the build's (productWebsiteURL()).
    explicit QuorbiWebsiteTabView(const QString& address, QWidget* parent = nullptr);

    QPushButton* linkButton() const { return m_button; }
    QString caption() const;
    // What the button does: opens the address when it is valid; true when it was handed on.
    bool openWebsite() const;

private:
    QString m_address;
    QString m_host;
    QPushButton* m_button = nullptr;
};

} // namespace quorbi
