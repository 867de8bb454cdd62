#pragma once
// Percent-encoding (RFC 3986) of the texts that the request layer puts into addresses:
// every byte but the unreserved ones (letters, digits, "-", ".", "_", "~") becomes "%XX",
// so a blank is "%20", never "+". Pure functions; any thread.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace community {

using QueryPairs = std::vector<std::pair<std::string, std::string>>;

std::string percentEncoded(std::string_view text);

// `text` as one path segment: percent-encoded, and a segment of dots only ("." or "..")
// written as escapes so that it cannot step to another path.
std::string pathSegment(std::string_view text);

// "key=value&key=value" with both sides encoded, in the pairs' order; "" for none.
std::string queryText(const QueryPairs& pairs);

} // namespace community
