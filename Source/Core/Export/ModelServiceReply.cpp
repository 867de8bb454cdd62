/*
 * Turns the service's JSON answer into two strings, checking size and nesting before the parser
 * sees the text.
 */
#include "Core/Export/ModelServiceReply.h"

#ifndef BOOST_BIND_GLOBAL_PLACEHOLDERS
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#endif
#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>
#include <sstream>

#include "Utilities/StringHelper.h"

namespace utilities {

namespace {

constexpr int kMaxDepth = 64;

// The plain value at the top-level key; an object or array there gives "".
std::string valueAt(const boost::property_tree::ptree& tree, const char* key) {
    // With '\0' as the separator a key is taken whole: "a.b" would be one key, not b inside a.
    const auto child = tree.get_child_optional(boost::property_tree::ptree::path_type(key, '\0'));
    return child && child->empty() ? child->data() : std::string();
}

} // namespace

std::optional<ModelServiceReply> readModelServiceReply(const std::string& body) {
    if (body.size() > kMaxModelServiceReplyBytes || !StringHelper::jsonNestingWithin(body, kMaxDepth))
        return std::nullopt;
    boost::property_tree::ptree tree;
    try {
        std::istringstream in(body);
        boost::property_tree::read_json(in, tree);
    } catch (const boost::property_tree::ptree_error&) {
        return std::nullopt;
    }
    // A parsed answer lacking both keys still gives a reply, with two empty strings; nullopt is
    // kept for bodies refused or unparsable.
    return ModelServiceReply{valueAt(tree, "uid"), valueAt(tree, "uri")};
}

} // namespace utilities
