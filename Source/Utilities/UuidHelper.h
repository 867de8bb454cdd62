#pragma once
// Random version-4 identifiers (RFC 4122) for projects and other records, as 36
// lower-case characters grouped 8-4-4-4-12. The bytes come from the system random
// device. Stateless; safe on any thread.

#include <string>

namespace utilities {

class UuidHelper {
public:
    // A fresh identifier, or "" when the random device cannot be opened or read; the
    // failure is logged at ERROR ("open /dev/urandom" or "read", with the system error).
    static std::string generate();

    // The same from another device file; lets tests reach the failure paths.
    static std::string generateFrom(const char* devicePath);
};

} // namespace utilities
