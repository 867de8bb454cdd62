#pragma once
// Protobuf messages written field by field, for inputs too large to build as messages.
//
// Protobuf writes a message's fields in the order of their numbers, each one
// whole, so a message's bytes are those of its fields numbered below a field,
// then that field's, then those of its fields numbered above it. The hostile
// files hold up to millions of elements that differ only by their names and
// places: made as messages, copied and serialised through reflection (the
// schemas are built for code size), they took these tests most of their time.
// Written here around the bytes of one template element, they come out the
// same, byte for byte, in a fraction of it.
#include <google/protobuf/message.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace application_test::wire {

inline void appendVarint(std::string& out, std::uint64_t value) {
    for (; value >= 0x80; value >>= 7) out += static_cast<char>((value & 0x7f) | 0x80);
    out += static_cast<char>(value);
}

inline std::size_t varintSize(std::uint64_t value) {
    std::size_t size = 1;
    for (; value >= 0x80; value >>= 7) ++size;
    return size;
}

// The head of a length-delimited field (a message) numbered `number` of `size`
// bytes, and the size of the whole field.
inline void appendHead(std::string& out, int number, std::size_t size) {
    appendVarint(out, (static_cast<std::uint64_t>(number) << 3) | 2);
    appendVarint(out, size);
}
inline std::size_t fieldSize(int number, std::size_t size) {
    return varintSize((static_cast<std::uint64_t>(number) << 3) | 2) + varintSize(size) + size;
}

inline void appendField(std::string& out, int number, const std::string& bytes) {
    appendHead(out, number, bytes.size());
    out += bytes;
}

// The bytes `message` writes before and after the element `index` of its field
// `number` (before and after the field, when it is not repeated).
struct Around {
    std::string before;
    std::string after;
};
inline Around around(const google::protobuf::Message& message, int number, int index = 0) {
    using google::protobuf::FieldDescriptor;
    const FieldDescriptor* field = message.GetDescriptor()->FindFieldByNumber(number);
    const google::protobuf::Reflection* reflection = message.GetReflection();
    std::unique_ptr<google::protobuf::Message> before(message.New());
    std::unique_ptr<google::protobuf::Message> after(message.New());
    before->CopyFrom(message);
    after->CopyFrom(message);
    std::vector<const FieldDescriptor*> fields;
    reflection->ListFields(message, &fields);
    for (const FieldDescriptor* other : fields) {
        if (other->number() > number) reflection->ClearField(before.get(), other);
        if (other->number() < number) reflection->ClearField(after.get(), other);
    }
    if (field->is_repeated()) {
        const int size = reflection->FieldSize(message, field);
        while (reflection->FieldSize(*before, field) > index) reflection->RemoveLast(before.get(), field);
        // The elements after `index` move to the front, in their order.
        for (int i = index + 1; i < size; ++i) reflection->SwapElements(after.get(), field, i - index - 1, i);
        for (int i = 0; i <= index && i < size; ++i) reflection->RemoveLast(after.get(), field);
    } else {
        reflection->ClearField(before.get(), field);
        reflection->ClearField(after.get(), field);
    }
    return {before->SerializePartialAsString(), after->SerializePartialAsString()};
}

// One step down a message: the element `index` of the field `number` of
// `message` (the field itself, when it is not repeated).
struct Step {
    const google::protobuf::Message* message;
    int number;
    int index = 0;
};

// The bytes of the first step's message with the `inner` pieces, one after the
// other, as the bytes of the message the last step leads to. Each enclosing
// message is written once, around its inner one, whose size is known first:
// the hostile scenes are tens of megabytes, copied at every level otherwise.
inline std::string nested(const std::vector<Step>& path, const std::vector<std::string_view>& inner) {
    std::vector<Around> parts;
    std::vector<std::string> heads; // each field's number and wire type
    for (const Step& step : path) {
        parts.push_back(around(*step.message, step.number, step.index));
        heads.emplace_back();
        appendVarint(heads.back(), (static_cast<std::uint64_t>(step.number) << 3) | 2);
    }
    // sizes[k]: the bytes of the message inside the field of step k.
    std::vector<std::size_t> sizes(path.size() + 1, 0);
    for (std::string_view piece : inner) sizes.back() += piece.size();
    for (std::size_t k = path.size(); k-- > 0;) {
        std::string length;
        appendVarint(length, sizes[k + 1]);
        sizes[k] =
            parts[k].before.size() + heads[k].size() + length.size() + sizes[k + 1] + parts[k].after.size();
    }
    std::string bytes;
    bytes.reserve(sizes.front());
    for (std::size_t k = 0; k < path.size(); ++k) {
        bytes += parts[k].before;
        bytes += heads[k];
        appendVarint(bytes, sizes[k + 1]);
    }
    for (std::string_view piece : inner) bytes += piece;
    for (std::size_t k = path.size(); k-- > 0;) bytes += parts[k].after;
    return bytes;
}

} // namespace application_test::wire
