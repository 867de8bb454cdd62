// The community service's replies are read with the property-tree JSON reader, after a
// scan that refuses nesting deeper than any reply of the service has: the reader
// descends recursively, and a hostile body of a million brackets would exhaust the stack.
#include "Core/Application/TrophiesReplies.h"

#ifndef BOOST_BIND_GLOBAL_PLACEHOLDERS
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#endif
#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>
#include <sstream>

#include "Utilities/StringHelper.h"

namespace core::trophies_replies {

namespace {

constexpr int kMaxDepth = 64;

bool parse(const std::string& body, boost::property_tree::ptree& tree, std::string& error) {
    if (!utilities::StringHelper::jsonNestingWithin(body, kMaxDepth)) {
        error = "nesting deeper than " + std::to_string(kMaxDepth) + " levels";
        return false;
    }
    try {
        std::istringstream in(body);
        boost::property_tree::read_json(in, tree);
        return true;
    } catch (const boost::property_tree::json_parser_error& e) {
        // The message and line only: the file name is a placeholder here.
        error = e.message() + " (line " + std::to_string(e.line()) + ")";
        return false;
    }
}

} // namespace

ReplyStatus readTrophiesList(const std::string& body, std::vector<std::string>& ids, std::string& error) {
    boost::property_tree::ptree tree;
    if (!parse(body, tree, error)) return ReplyStatus::kInvalidJson;
    for (const auto& child : tree)
        if (const auto id = child.second.get_child_optional("id")) ids.push_back(id->data());
    return ReplyStatus::kRead;
}

ReplyStatus readMePoints(const std::string& body, std::int32_t& points, std::string& error) {
    boost::property_tree::ptree tree;
    if (!parse(body, tree, error)) return ReplyStatus::kInvalidJson;
    if (tree.empty()) return ReplyStatus::kEmpty;
    const auto value = tree.front().second.get_optional<std::int32_t>("points");
    if (!value) return ReplyStatus::kNoValue;
    points = *value;
    return ReplyStatus::kRead;
}

std::string creditBody(std::int32_t points) {
    return "{\n\t\"points\":" + std::to_string(points) + "\n}";
}

std::string unlockBody(const std::string& id) {
    boost::property_tree::ptree tree;
    tree.put("idTrophy", id);
    std::ostringstream out;
    boost::property_tree::write_json(out, tree, true);
    return out.str();
}

} // namespace core::trophies_replies
