#pragma once
// A reader of the JSON-lines sinks (crash reports, analytics) for the tests that check
// their records. Kept apart from PlatformTestSupport.h so that only those tests pay for
// boost's JSON parser.

// Boost 1.74's JSON parser names the bind placeholders unqualified, so it needs them in
// the global namespace; asking for that explicitly silences boost's deprecation note.
#ifndef BOOST_BIND_GLOBAL_PLACEHOLDERS
#define BOOST_BIND_GLOBAL_PLACEHOLDERS
#endif
#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace velmora_test {

// The records of a JSON-lines file, in order; a line that does not parse fails the test
// through an empty tree with the key "unparsed".
inline std::vector<boost::property_tree::ptree> readJsonLines(const std::string& path) {
    std::vector<boost::property_tree::ptree> records;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        boost::property_tree::ptree record;
        try {
            std::istringstream text(line);
            boost::property_tree::read_json(text, record);
        } catch (const boost::property_tree::json_parser_error&) {
            record.put("unparsed", line);
        }
        records.push_back(record);
    }
    return records;
}

} // namespace velmora_test
