#pragma once
// What the share sheet hands on: the URLs of shared entries. Pure functions; any thread.

#include <string>
#include <vector>

namespace platform {

// Kind 0: the entries are links and are kept as given. Any other kind: they are file
// paths (made absolute against the working folder) and become "file://" URLs with every
// byte outside the unreserved characters and '/' percent-encoded ("/tmp/a b.vmra" gives
// "file:///tmp/a%20b.vmra").
std::vector<std::string> shareUrls(const std::vector<std::string>& entries, int kind);

// The "file://" URL of one path, as above.
std::string fileUrl(const std::string& path);

} // namespace platform
