#pragma once
// What the exports of the current project share: the temporary folder they write under,
// the pop-up of an export that failed, and a bounded read of the files they read back.
// Main thread only.

#include <cstdint>
#include <string>

namespace core::exports {

// The error pop-up's title and message of an export that wrote nothing.
inline constexpr const char* kErrorTitle = "ERROR";
inline constexpr const char* kNotExportedMessage = "Project was not exported";
// The share sheet's kind for exported models.
inline constexpr int kShareExportedModels = 3;
// Files the exports read back (a material file, a texture, the description) are refused
// above this size.
inline constexpr std::uintmax_t kMaxReadBackSize = 64u * 1024u * 1024u;

// The platform's temporary folder; empty (with an ERROR line) without a facade or a
// folder, so that nothing is ever written at the root of the file system.
std::string temporaryFolder();
// The pop-up "ERROR" / "Project was not exported".
void showNotExported();
// The file's bytes. False for a missing, unreadable or empty file, and (with an ERROR
// line) for one above kMaxReadBackSize.
bool readBounded(const std::string& path, std::string& out);

} // namespace core::exports
