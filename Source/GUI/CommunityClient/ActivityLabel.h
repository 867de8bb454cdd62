#pragma once
// The localised label of a profile's activity number (1 artisan, 3 architect, 4 student,
// 5 estate agent, 6 individual, 7 other, 8 interior designer); "" for every other
// number, 0 and 2 included. Stateless; main thread (the localised look-up).

#include <cstdint>
#include <string>

namespace community {

std::string activityLabel(int64_t activity);

} // namespace community
