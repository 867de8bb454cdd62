#pragma once
// The two lists of the help screen, in this order: the tip list and the video list.

namespace onboarding {

enum class HelpType { Tip, Tutorial };

} // namespace onboarding
