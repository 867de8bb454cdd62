#pragma once
// The kind of a community tag button, which picks its colour scheme. A button whose kind
// was never set holds none (an empty optional). Compared and hashed by case.

namespace community {

enum class TagType { keyword, category, award, filter };

} // namespace community
