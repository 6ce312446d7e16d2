// What the diagnostics log takes out of a message before the message is written to a file
// meant for sharing.
#include "services/LogScrubber.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace quorbi;

TEST(LogScrubber, SecretsGoAndEverythingElseStays)
{
    const struct {
        QString message;
        QString scrubbed;
    } cases[] = {
        {"Failed to open file: /home/u/notes.txt", "Failed to open file: /home/u/notes.txt"},
        {"Fetch https://user:pa55@example.org/feed failed", "Fetch https://[redacted]@example.org/feed failed"},
        {"postgres://admin@db.example.org:5432/notes", "postgres://[redacted]@db.example.org:5432/notes"},
        {"mail to someone@example.org bounced", "mail to someone@example.org bounced"},
        {"GET https://example.org/a?token=abc123&page=2", "GET https://example.org/a?token=[redacted]&page=2"},
        {"https://x.example/?q=cats&api_key=K-9&Password=hunter2#top",
         "https://x.example/?q=cats&api_key=[redacted]&Password=[redacted]#top"},
        {"callback?client_secret=s3&session_id=77&sig=f00",
         "callback?client_secret=[redacted]&session_id=[redacted]&sig=[redacted]"},
        {"?auth=xyz; next", "?auth=[redacted]; next"},
        {"s3?X-Amz-Signature=ff00&accessToken=t", "s3?X-Amz-Signature=[redacted]&accessToken=[redacted]"},
        {"page?keyboard=us&monkey=1&q=", "page?keyboard=us&monkey=1&q="},
        {"Authorization: Bearer eyJhbGciOi.x.y", "Authorization: Bearer [redacted]"},
        {"authorization=Basic dXNlcjpwYXNz, retrying", "authorization=Basic [redacted], retrying"},
        {"header Authorization: abc123", "header Authorization: [redacted]"},
        {"sent bearer abc.def-ghi to the server", "sent bearer [redacted] to the server"},
        {"Basic setup failed", "Basic setup failed"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LogScrubber::scrub(c.message), c.scrubbed) << c.message.toStdString();
}
