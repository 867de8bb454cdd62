#pragma once
// JSON string literals for what the program writes as JSON by hand (the crash-report and
// analytics lines, cloud record files, the messages handed to scripts): the quote, the
// backslash and the control characters are escaped as a script's JSON.stringify escapes
// them (\b \f \n \r \t, the others as \u00xx in lower-case hex); every other byte is kept
// as it is, UTF-8 or not, so that what is written reads back byte for byte. Stateless;
// any thread.

#include <string>
#include <string_view>

namespace platform {

class JsonString {
public:
    // `text` as a JSON string literal, quotes included.
    static std::string quote(std::string_view text);
    // The same, appended to `out`.
    static void appendQuoted(std::string& out, std::string_view text);
};

} // namespace platform
