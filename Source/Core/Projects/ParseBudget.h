#pragma once
// What parsing a serialised message would build, counted on the wire without building it:
// one element per message, per element of a repeated field (a packed run is counted by
// its bytes, at least one per element) and per field the type does not know (the parse
// keeps those aside). Outside data is checked against a budget before it is parsed,
// because its bytes do not bound its memory: an empty nested message costs two bytes on
// the wire and some sixty in memory, so a few megabytes can parse into gigabytes.
// Messages nested more than 64 deep read as malformed. Stateless; any thread.

#include <cstddef>
#include <string_view>

namespace google::protobuf {
class Descriptor;
namespace io {
class CodedInputStream;
}
} // namespace google::protobuf

namespace core {

class ParseBudget {
public:
    enum class Outcome {
        kWithin,     // the whole message counted, within the budget
        kOverBudget, // the count went past the budget, and stopped there
        kMalformed,  // the bytes stopped being wire data of the type (its parse fails too)
    };
    struct Count {
        Outcome outcome = Outcome::kWithin;
        // The elements counted: all of them when within the budget.
        std::size_t elements = 0;
    };

    // Counts the message of `type` that `bytes` hold.
    static Count count(std::string_view bytes, const google::protobuf::Descriptor* type, std::size_t budget);
    // Counts the message of `type` that `in` holds, from its position to its end or limit.
    static Count count(google::protobuf::io::CodedInputStream& in, const google::protobuf::Descriptor* type,
                       std::size_t budget);
};

} // namespace core
