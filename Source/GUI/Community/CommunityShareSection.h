#pragma once
// The sections of the share form, by their raw values (the form's section indexes): the
// project's details, its screenshots, its tags, in this order.

#include <array>
#include <optional>

namespace community {

enum class CommunityShareSection { meta = 0, screenshot = 1, tag = 2 };

inline constexpr std::array<CommunityShareSection, 3> kCommunityShareSections = {
    CommunityShareSection::meta, CommunityShareSection::screenshot, CommunityShareSection::tag};

// The section of a raw value; none for any other value.
inline std::optional<CommunityShareSection> communityShareSectionFromRaw(int raw) {
    if (raw < 0 || raw >= int(kCommunityShareSections.size())) return std::nullopt;
    return kCommunityShareSections[size_t(raw)];
}

inline int rawValue(CommunityShareSection section) {
    return static_cast<int>(section);
}

} // namespace community
