// The counting walk of ParseBudget: a recursive descent over the wire format, by the
// message types' descriptors, skipping every field it does not count.
#include "Core/Projects/ParseBudget.h"

#include <climits>
#include <cstdint>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/wire_format_lite.h>

namespace core {

namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::internal::WireFormatLite;
using google::protobuf::io::CodedInputStream;
using Outcome = ParseBudget::Outcome;

// Messages nested deeper than this are not counted: the walk recurses once per level.
constexpr int kMaxDepth = 64;

class Counter {
public:
    explicit Counter(std::size_t budget) : budget_(budget) {}

    // Walks the fields of one message of `type` up to the stream's current limit.
    Outcome walk(CodedInputStream& in, const Descriptor* type, int depth) {
        if (depth > kMaxDepth) return Outcome::kMalformed;
        if (!charge(1)) return Outcome::kOverBudget;
        for (;;) {
            const std::uint32_t tag = in.ReadTag();
            // The end of the message or of the stream: what is malformed past it, the parse finds.
            if (tag == 0) return Outcome::kWithin;
            const FieldDescriptor* field = type->FindFieldByNumber(WireFormatLite::GetTagFieldNumber(tag));
            const bool delimited =
                WireFormatLite::GetTagWireType(tag) == WireFormatLite::WIRETYPE_LENGTH_DELIMITED;
            if (field != nullptr && field->type() == FieldDescriptor::TYPE_MESSAGE && delimited) {
                std::uint32_t length = 0;
                if (!in.ReadVarint32(&length) || length > INT_MAX) return Outcome::kMalformed;
                const CodedInputStream::Limit limit = in.PushLimit(static_cast<int>(length));
                const Outcome inner = walk(in, field->message_type(), depth + 1);
                if (inner != Outcome::kWithin) return inner;
                in.PopLimit(limit);
                continue;
            }
            if (field != nullptr && field->is_repeated() && delimited &&
                field->cpp_type() != FieldDescriptor::CPPTYPE_STRING) {
                std::uint32_t length = 0;
                if (!in.ReadVarint32(&length)) return Outcome::kMalformed;
                if (!charge(length)) return Outcome::kOverBudget;
                if (length > INT_MAX || !in.Skip(static_cast<int>(length))) return Outcome::kMalformed;
                continue;
            }
            // A field the type does not know is kept aside, one entry each, like an element.
            if ((field == nullptr || field->is_repeated()) && !charge(1)) return Outcome::kOverBudget;
            if (!WireFormatLite::SkipField(&in, tag)) return Outcome::kMalformed;
        }
    }

    std::size_t counted() const { return counted_; }

private:
    // Charges `cost` to the budget; false once it is spent.
    bool charge(std::size_t cost) {
        if (cost > budget_ - counted_) {
            counted_ = budget_ + 1;
            return false;
        }
        counted_ += cost;
        return true;
    }

    std::size_t budget_;
    std::size_t counted_ = 0;
};

} // namespace

ParseBudget::Count ParseBudget::count(std::string_view bytes, const Descriptor* type, std::size_t budget) {
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) return {Outcome::kMalformed, 0};
    CodedInputStream in(reinterpret_cast<const std::uint8_t*>(bytes.data()), static_cast<int>(bytes.size()));
    return count(in, type, budget);
}

ParseBudget::Count ParseBudget::count(CodedInputStream& in, const Descriptor* type, std::size_t budget) {
    Counter counter(budget);
    const Outcome outcome = counter.walk(in, type, 0);
    return {outcome, counter.counted()};
}

} // namespace core
