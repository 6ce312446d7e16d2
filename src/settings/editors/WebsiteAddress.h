#pragma once

#include <QString>

#include <optional>

namespace quorbi {

// The web address typed into the website editor: its check, the address that is stored and the
// name a site gets when none was typed.
class WebsiteAddress {
public:
    // Nothing when the typed text is an acceptable web address, otherwise why not. A text with a
    // control character (a line break among them) that saving would keep is refused before the
    // address check (validateWebsiteURL), since it would be stored and opened with it; tabs at
    // the ends are cut.
    static std::optional<QString> check(const QString& typed);

    // The trimmed text with "https://" in front unless it begins with "http://" or "https://"
    // (lower case only).
    static QString completed(const QString& typed);
    // The host as typed, without a leading "www."; the whole address when it has no host.
    static QString nameFromAddress(const QString& address);
};

} // namespace quorbi
