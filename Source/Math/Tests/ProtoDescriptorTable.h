#pragma once
// Test support for the stored schemas: a schema file written out by hand as a table
// (messages in declaration order, each with its fields in declaration order) and a
// check that compares a registered file with it. A renumbered, renamed, relabelled,
// retyped or reordered field, a moved message, a lost import or an explicit default
// that should not be there all show up as a mismatch naming the message and field.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>

namespace schema_table {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;
using google::protobuf::FileDescriptor;

inline constexpr auto kRequired = FieldDescriptor::LABEL_REQUIRED;
inline constexpr auto kOptional = FieldDescriptor::LABEL_OPTIONAL;
inline constexpr auto kRepeated = FieldDescriptor::LABEL_REPEATED;

inline constexpr auto kFloat = FieldDescriptor::TYPE_FLOAT;
inline constexpr auto kDouble = FieldDescriptor::TYPE_DOUBLE;
inline constexpr auto kInt32 = FieldDescriptor::TYPE_INT32;
inline constexpr auto kUInt32 = FieldDescriptor::TYPE_UINT32;
inline constexpr auto kUInt64 = FieldDescriptor::TYPE_UINT64;
inline constexpr auto kBool = FieldDescriptor::TYPE_BOOL;
inline constexpr auto kString = FieldDescriptor::TYPE_STRING;
inline constexpr auto kBytes = FieldDescriptor::TYPE_BYTES;
inline constexpr auto kMessage = FieldDescriptor::TYPE_MESSAGE;
inline constexpr auto kEnum = FieldDescriptor::TYPE_ENUM;

struct Field {
    int number;
    std::string name;
    FieldDescriptor::Label label;
    FieldDescriptor::Type type;
    // Message or enum type: its full name, or its bare name when it lives in the same package.
    std::string typeName = {};
    // The explicit default as text ("true", "false", a number, a string); empty when none.
    std::string defaultValue = {};
};

struct Enum {
    std::string name;
    std::vector<std::pair<std::string, int>> values;
};

struct Message {
    std::string name;
    std::vector<Field> fields;
    std::vector<Enum> enums = {};
};

struct File {
    std::string name;
    std::string package;
    std::vector<std::string> imports;
    std::vector<Message> messages;
};

// The explicit default of a field as text; empty when it has none.
inline std::string defaultText(const FieldDescriptor* field) {
    if (!field->has_default_value()) return {};
    switch (field->cpp_type()) {
    case FieldDescriptor::CPPTYPE_BOOL:
        return field->default_value_bool() ? "true" : "false";
    case FieldDescriptor::CPPTYPE_INT32:
        return std::to_string(field->default_value_int32());
    case FieldDescriptor::CPPTYPE_UINT32:
        return std::to_string(field->default_value_uint32());
    case FieldDescriptor::CPPTYPE_STRING:
        return field->default_value_string();
    case FieldDescriptor::CPPTYPE_ENUM:
        return field->default_value_enum()->name();
    default:
        return "<default of an unexpected type>";
    }
}

inline std::string typeNameOf(const FieldDescriptor* field) {
    if (field->message_type()) return field->message_type()->full_name();
    if (field->enum_type()) return field->enum_type()->full_name();
    return {};
}

inline void expectFieldMatches(const FileDescriptor* file, const FieldDescriptor* actual,
                               const Field& expected) {
    SCOPED_TRACE("field " + expected.name);
    EXPECT_EQ(actual->number(), expected.number);
    EXPECT_EQ(actual->name(), expected.name);
    EXPECT_EQ(actual->label(), expected.label);
    EXPECT_EQ(actual->type(), expected.type) << actual->type_name();
    std::string typeName = expected.typeName;
    if (!typeName.empty() && typeName.find('.') == std::string::npos)
        typeName = file->package() + "." + typeName;
    EXPECT_EQ(typeNameOf(actual), typeName);
    EXPECT_EQ(defaultText(actual), expected.defaultValue);
    EXPECT_FALSE(actual->is_packed());
}

inline void expectMessageMatches(const FileDescriptor* file, const Descriptor* actual,
                                 const Message& expected) {
    SCOPED_TRACE("message " + expected.name);
    EXPECT_EQ(actual->name(), expected.name);
    EXPECT_EQ(actual->nested_type_count(), 0);
    EXPECT_EQ(actual->extension_count(), 0);
    EXPECT_EQ(actual->extension_range_count(), 0);
    EXPECT_EQ(actual->oneof_decl_count(), 0);
    ASSERT_EQ(actual->enum_type_count(), static_cast<int>(expected.enums.size()));
    for (int e = 0; e < actual->enum_type_count(); ++e) {
        const auto* actualEnum = actual->enum_type(e);
        const Enum& expectedEnum = expected.enums[e];
        EXPECT_EQ(actualEnum->name(), expectedEnum.name);
        ASSERT_EQ(actualEnum->value_count(), static_cast<int>(expectedEnum.values.size()))
            << expectedEnum.name;
        for (int v = 0; v < actualEnum->value_count(); ++v) {
            EXPECT_EQ(actualEnum->value(v)->name(), expectedEnum.values[v].first);
            EXPECT_EQ(actualEnum->value(v)->number(), expectedEnum.values[v].second);
        }
    }
    EXPECT_EQ(actual->field_count(), static_cast<int>(expected.fields.size()));
    const int common = std::min(actual->field_count(), static_cast<int>(expected.fields.size()));
    for (int f = 0; f < common; ++f) expectFieldMatches(file, actual->field(f), expected.fields[f]);
}

// Compares `file` with `expected`: name, package, imports in order, file options
// (proto2, code-size, no generic services), no top-level enums, extensions or
// services, then every message in declaration order.
inline void expectFileMatches(const FileDescriptor* file, const File& expected) {
    ASSERT_NE(file, nullptr);
    SCOPED_TRACE("file " + expected.name);
    EXPECT_EQ(file->name(), expected.name);
    EXPECT_EQ(file->package(), expected.package);
    EXPECT_EQ(file->syntax(), FileDescriptor::SYNTAX_PROTO2);
    EXPECT_EQ(file->options().optimize_for(), google::protobuf::FileOptions::CODE_SIZE);
    EXPECT_FALSE(file->options().cc_generic_services());
    EXPECT_EQ(file->enum_type_count(), 0);
    EXPECT_EQ(file->extension_count(), 0);
    EXPECT_EQ(file->service_count(), 0);
    std::vector<std::string> imports;
    for (int i = 0; i < file->dependency_count(); ++i) imports.push_back(file->dependency(i)->name());
    EXPECT_EQ(imports, expected.imports);

    std::vector<std::string> actualOrder, expectedOrder;
    for (int m = 0; m < file->message_type_count(); ++m) actualOrder.push_back(file->message_type(m)->name());
    for (const Message& m : expected.messages) expectedOrder.push_back(m.name);
    ASSERT_EQ(actualOrder, expectedOrder);
    for (int m = 0; m < file->message_type_count(); ++m)
        expectMessageMatches(file, file->message_type(m), expected.messages[m]);
}

} // namespace schema_table
