// Feeds arbitrary bytes to the readers of the community service's trophy replies: the
// list of unlocked trophies and the user's total. A list that reads yields identifiers
// that go back out in an unlock body, which must read again as the same identifier.
#ifndef BOOST_BIND_GLOBAL_PLACEHOLDERS
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#endif
#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "Core/Application/TrophiesReplies.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    namespace replies = core::trophies_replies;
    const std::string body(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> ids;
    std::string error;
    if (replies::readTrophiesList(body, ids, error) == replies::ReplyStatus::kRead) {
        for (const std::string& id : ids) {
            boost::property_tree::ptree tree;
            std::istringstream in(replies::unlockBody(id));
            boost::property_tree::read_json(in, tree);
            if (tree.get<std::string>("idTrophy") != id) __builtin_trap();
        }
    }
    std::int32_t points = 0;
    replies::readMePoints(body, points, error);
    return 0;
}
