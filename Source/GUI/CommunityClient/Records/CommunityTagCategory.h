#pragma once
// The four fixed categories under which the community screens group the tag list, each
// with the text value that a tag's taxonomy names it by and the key of its title. A tag
// belongs to the category whose text equals its taxonomy exactly (case and every
// character); any other taxonomy belongs to none. allCases() is the order in which the tag
// pickers show the groups. Compared and hashed by case (std::hash below), so a category
// keys an unordered map. A plain value; localizedTitle() on the main thread.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace community {

class CommunityTagCategory {
public:
    enum Case : uint8_t { type, archi, style, caract };

    constexpr CommunityTagCategory(Case value) : case_(value) {}

    // The category whose text value is `text`, compared exactly; none for any other text.
    static std::optional<CommunityTagCategory> fromText(std::string_view text);
    // type, archi, style, caract.
    static const std::array<CommunityTagCategory, 4>& allCases();

    constexpr Case value() const { return case_; }
    // "cat.type", "cat.archi", "cat.style", "cat.caract".
    std::string_view text() const;
    // "COMMUNITY_TAG_CATEGORY_TYPE" and so on.
    std::string_view titleKey() const;
    // The title in the interface language; the key itself when it has no translation.
    std::string localizedTitle() const;

    friend constexpr bool operator==(CommunityTagCategory, CommunityTagCategory) = default;

private:
    Case case_;
};

} // namespace community

template <> struct std::hash<community::CommunityTagCategory> {
    std::size_t operator()(community::CommunityTagCategory category) const noexcept {
        return std::hash<int>()(category.value());
    }
};
