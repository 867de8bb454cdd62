// The allow-list of web pages and script senders: what a listed domain lets through and
// the look-alikes, other schemes and malformed texts that must not pass.
#include <gtest/gtest.h>

#include <string>

#include "Platform/LogCapture.h"
#include "Platform/UrlPolicy.h"

namespace {

using platform::UrlPolicy;

TEST(UrlPolicy, AllowsListedHostsOverHttpsAndNothingElse) {
    const UrlPolicy policy({"allowed.example", "ports.example:8443"});
    struct Case {
        const char* url;
        bool asUrl;    // allowsUrl: a navigation target
        bool asOrigin; // allowsOrigin: the sender of a script message
    };
    const Case cases[] = {
        // The listed host, its origin and its sub-domains.
        {"https://allowed.example/x", true, true},
        {"https://allowed.example", true, true},
        {"https://allowed.example?q=1#top", true, true},
        {"https://app.allowed.example/path?q=1#f", true, true},
        {"https://a.b.allowed.example/", true, true},
        // Case is ignored in the scheme and the host.
        {"HTTPS://ALLOWED.EXAMPLE/X", true, true},
        {"https://App.Allowed.Example/", true, true},
        // Ports: 443 is the default; another one only where the entry names it.
        {"https://allowed.example:443/", true, true},
        {"https://allowed.example:8443/", false, false},
        {"https://ports.example:8443/", true, true},
        {"https://api.ports.example:8443", true, true},
        {"https://ports.example/", false, false},
        {"https://allowed.example:0/", false, false},
        {"https://allowed.example:65536/", false, false},
        {"https://allowed.example:/", false, false},
        {"https://allowed.example:44a/", false, false},
        // A blank page may be shown but sends no trusted messages.
        {"about:blank", true, false},
        {"about:srcdoc", false, false},
        {"null", false, false},
        // Look-alikes.
        {"https://allowed.example.evil.net/", false, false},
        {"https://evilallowed.example/", false, false},
        {"https://example/", false, false},
        // User info, whichever side the listed name is on.
        {"https://good@evil.net/", false, false},
        {"https://allowed.example@evil.net/", false, false},
        {"https://evil.net@allowed.example/", false, false},
        {"https://allowed.example\\@evil.net/", false, false},
        // Other schemes.
        {"http://allowed.example/", false, false},
        {"file:///etc/passwd", false, false},
        {"javascript:alert(1)", false, false},
        {"data:text/html,<script>alert(1)</script>", false, false},
        {"wss://allowed.example/", false, false},
        // Malformed texts.
        {"", false, false},
        {"https://", false, false},
        {"https:allowed.example", false, false},
        {"https:///allowed.example", false, false},
        {"https://allowed..example/", false, false},
        {"https://.allowed.example/", false, false},
        {"https://allowed.example./", false, false},
        {"https://allowed%2Eexample/", false, false},
        {"https://allowed.exam\nple/", false, false},
        {" https://allowed.example/", false, false},
        {"https://allowed.example/a b", false, false},
        {"https://allowéd.example/", false, false},
        {"https://[::1]/", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(policy.allowsUrl(c.url), c.asUrl) << c.url;
        EXPECT_EQ(policy.allowsOrigin(c.url), c.asOrigin) << c.url;
    }
}

TEST(UrlPolicy, EntriesIgnoreCaseAndTheUnreadableOnesAreSkipped) {
    platform::ScopedLogCapture capture;
    const UrlPolicy policy({"Allowed.Example", "https://scheme.example", "bad host", "x.example:99999", ""});
    EXPECT_TRUE(policy.allowsUrl("https://www.allowed.example/"));
    EXPECT_FALSE(policy.allowsUrl("https://scheme.example/"));
    EXPECT_FALSE(policy.allowsUrl("https://x.example:99999/"));
    EXPECT_EQ(capture.at(platform::kLogWarning).size(), 4u);
    EXPECT_TRUE(capture.contains(platform::kLogWarning,
                                 "UrlPolicy: skipped the entry \"bad host\", which is not a domain"));

    const UrlPolicy empty;
    EXPECT_TRUE(empty.allowsUrl("about:blank"));
    EXPECT_FALSE(empty.allowsUrl("https://allowed.example/"));
}

} // namespace
