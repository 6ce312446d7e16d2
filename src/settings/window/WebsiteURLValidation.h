#pragma once

#include <QString>

#include <optional>

namespace quorbi {

// Whether the text of a web-site address field is acceptable: nothing when it is, else the
// message to show under the field ("Please enter a website URL", "Please enter a valid website
// URL (e.g., example.com)", "URL must contain a valid domain and extension (e.g., example.com)"
// or "Internal validation error"). Accepted: localhost with an optional numeric port, a numeric
// IPv4 address with an optional port, or dot-separated ASCII labels ending in a top-level part
// of two or more letters, with an optional port and path, after an optional lower-case
// "http://" or "https://". Blanks and tabs around the text are ignored; line breaks are not.
std::optional<QString> validateWebsiteURL(const QString& text);

// Four dot-separated decimal numbers from 0 to 255 (a sign allowed), then at most one colon
// and a numeric port; empty segments between dots or colons are skipped.
bool isValidIPv4Host(const QString& text);

} // namespace quorbi
