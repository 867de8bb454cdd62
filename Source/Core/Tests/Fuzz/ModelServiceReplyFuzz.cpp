// Feeds arbitrary bytes to the reader of the model service's answer. Whatever the body,
// nothing may crash; an answer that reads gives plain values, which (when printable
// ASCII, where the writer's escapes are exact) written back as a JSON object read again
// as the same two values.
#ifndef BOOST_BIND_GLOBAL_PLACEHOLDERS
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#endif
#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>

#include "Core/Export/ModelServiceReply.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    const std::optional<utilities::ModelServiceReply> reply = utilities::readModelServiceReply(body);
    if (!reply) return 0;
    for (const std::string* value : {&reply->uid, &reply->uri})
        for (const char c : *value)
            if (c < 0x20 || c > 0x7e) return 0;

    boost::property_tree::ptree tree;
    tree.put(boost::property_tree::ptree::path_type("uid", '\0'), reply->uid);
    tree.put(boost::property_tree::ptree::path_type("uri", '\0'), reply->uri);
    std::ostringstream out;
    boost::property_tree::write_json(out, tree, false);
    const std::optional<utilities::ModelServiceReply> again = utilities::readModelServiceReply(out.str());
    if (!again || again->uid != reply->uid || again->uri != reply->uri) __builtin_trap();
    return 0;
}
