#pragma once
// A storey compared as saved: each repeated field of its message in a fixed order (the
// order inside an entry, such as a control point's nodes, is kept), so that an undo that
// rebuilds elements in another order still compares equal; and the entries one side lacks,
// for a readable failure.

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "Architecture/Storey.h"
#include "Architecture/architecture.pb.h"

namespace model_test {

using Canonical = std::map<std::string, std::vector<std::string>>;

inline Canonical canonical(arch::Storey& storey) {
    proto::arch::Storey message;
    storey.save(&message);
    Canonical out;
    auto add = [&out](const std::string& field, const auto& entries) {
        std::vector<std::string>& texts = out[field];
        for (const auto& entry : entries) texts.push_back(entry.ShortDebugString());
        std::sort(texts.begin(), texts.end());
    };
    add("nodes", message.nodes());
    add("node_lists", message.node_lists());
    add("control_points", message.control_points());
    add("rooms", message.rooms());
    add("objects", message.objects());
    add("wires", message.wires());
    add("comments", message.comments());
    add("plans", message.plans());
    return out;
}

inline std::string difference(const Canonical& left, const Canonical& right) {
    std::string out;
    for (const auto& [field, entries] : left) {
        const std::vector<std::string>& other = right.at(field);
        for (const std::string& entry : entries)
            if (std::find(other.begin(), other.end(), entry) == other.end())
                out += "\n- " + field + ": " + entry;
        for (const std::string& entry : other)
            if (std::find(entries.begin(), entries.end(), entry) == entries.end())
                out += "\n+ " + field + ": " + entry;
    }
    return out;
}

} // namespace model_test
