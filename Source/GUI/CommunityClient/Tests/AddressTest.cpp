// Texts that form an address: URI references, absolute or relative, kept as written.
#include "GUI/CommunityClient/Address.h"

namespace community {
namespace {

// The refused cases each break one rule of the syntax. A percent sign needs two hexadecimal
// digits, so %20 passes while %2 and %zz fail, and bytes outside ASCII must already be escaped. A
// scheme starts with a letter and holds no underscore.
TEST(Address, AcceptsUriReferencesAndRefusesTheRest) {
    struct Case {
        const char* text;
        bool accepted;
    };
    const Case cases[] = {
        {"https://example.org/api/", true},
        {"https://example.org/a%20b?q=1&r=[x]#top", true},
        {"images/robot_Blue_03.png", true},
        {"/absolute/path", true},
        {"?query", true},
        {"mailto:someone@example.org", true},
        {"a/b:c", true}, // a ":" after the first "/" is no scheme
        {"", false},
        {"https://example.org/a b", false},
        {"https://example.org/\t", false},
        {"https://example.org/caf\xc3\xa9", false},
        {"https://example.org/%2", false},
        {"https://example.org/%zz", false},
        {"https://example.org/{id}", false},
        {"https://example.org/a|b", false},
        {"https://example.org/\"", false},
        {"1https://example.org", false},
        {":no-scheme", false},
        {"ht_tp://example.org", false},
    };
    for (const Case& c : cases) {
        const auto address = Address::fromText(c.text);
        EXPECT_EQ(address.has_value(), c.accepted) << c.text;
        // Acceptance must not normalise anything: the text comes back byte for byte.
        if (address) {
            EXPECT_EQ(address->text(), c.text);
        }
    }
    // Only the scheme is lower-cased when asked for, so callers can compare it directly with
    // "https"; a relative reference has none.
    EXPECT_EQ(Address::fromText("HTTPS://example.org/")->scheme(), "https");
    EXPECT_EQ(Address::fromText("images/a.png")->scheme(), "");
}

} // namespace
} // namespace community
