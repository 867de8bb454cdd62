#pragma once
// The names of the application-wide notifications, posted on the default notification
// centre (toolkit::NotificationCenter) on the main thread.

namespace shell::notifications {

// A project file handed over while the application runs; user info kUrlKey: its URL.
inline constexpr const char* kDidProjectImported = "didProjectImported";
// The tracking question has been answered (once per process); no user info.
inline constexpr const char* kDidIDFAResponded = "didIDFAResponded";
// The photo-taking view has taken a texture photo, or a plan photo; no user info.
inline constexpr const char* kDidTexturePhotoTaken = "didTexturePhotoTaken";
inline constexpr const char* kDidPlanPhotoTaken = "didPlanPhotoTaken";

// The user-info key of kDidProjectImported (a QUrl).
inline constexpr const char* kUrlKey = "url";

} // namespace shell::notifications
