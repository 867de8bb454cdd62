// The record file: what the writer produces reads back the same, and the reader
// refuses everything else that another machine might have written.
#include "Platform/CloudRecordJson.h"

#include <gtest/gtest.h>

#include "Platform/Tests/CloudRecordStoreTestSupport.h"

namespace {

using platform::CloudRecord;
using platform::CloudRecordJson;

// A change tag of 32 hexadecimal digits, a form the reader accepts. The asset's file name has to
// carry the same tag as the record, so both tests build their names from this one constant.
const std::string kTag = "0123456789abcdef0123456789abcdef";

TEST(CloudRecordJson, WhatIsWrittenReadsBackTheSame) {
    std::string everyByte;
    for (int i = 0; i < 256; ++i) everyByte += char(i);
    // The fourth text is given its length, 11, because a NUL sits in the middle: built from the
    // bare literal, the string would end after "nul " and the NUL would go untested.
    const std::string texts[] = {"",
                                 "plain",
                                 "quote \" backslash \\ slash /",
                                 std::string("nul \0 tab \t", 11),
                                 "\x01\x1f controls \n\r",
                                 "\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8F\xA0"};
    for (const std::string& text : texts) {
        // The data is 256 to 259 bytes long. Base64 works in groups of three, so 256 leaves one
        // byte over and ends in "==", 257 leaves two and ends in "=", and 258 divides evenly and
        // has no padding.
        for (size_t length = 0; length < 4; ++length) { // every base64 padding
            CloudRecord record(CloudRecord::kProjectsType, "A-b_9");
            record.setText(CloudRecord::kProjectDeviceName, text);
            record.setBytes(CloudRecord::kProjectData, everyByte.substr(0, length) + everyByte);
            record.setAsset(CloudRecord::kProjectAsset, "package bytes");
            record.setServerState(kTag, velmora_test::testDate(-1'234'567'891)); // before 1970 too
            std::string error;
            const auto parsed = CloudRecordJson::read(CloudRecordJson::write(record), error);
            ASSERT_TRUE(parsed) << error;
            EXPECT_EQ(parsed->assetKey, CloudRecord::kProjectAsset);
            EXPECT_EQ(parsed->assetFile, "asset-" + kTag + ".vmra");
            EXPECT_EQ(parsed->assetSize, 13u);
            // The reader gives the asset back as a present but empty field and reports its key,
            // file name and size beside the record. The copy is emptied the same way, or the
            // comparison would fail on the 13 bytes that were set above.
            CloudRecord expected = record;
            expected.setAsset(CloudRecord::kProjectAsset, ""); // the bytes live in the asset file
            EXPECT_EQ(parsed->record, expected);
        }
    }
}

TEST(CloudRecordJson, ReaderRefusesAnythingButTheRecordShape) {
    const std::string head =
        "\"recordType\": \"Projects\", \"recordName\": \"p\", \"changeTag\": \"" + kTag + "\"";
    // Date and fields are pasted in as raw JSON text, so a case can supply a malformed number or a
    // broken string that the writer would not produce.
    auto record = [&](const std::string& date, const std::string& fields) {
        return "{" + head + ", \"modificationDate\": " + date + ", \"fields\": {" + fields + "}}";
    };
    const std::string asset = "\"ProjectAsset\": {\"file\": \"asset-" + kTag + ".vmra\", \"size\": 5}";
    std::string error;
    // The unaltered shape must be accepted first. Otherwise a mistake in the shared head would
    // make the cases below pass for the wrong reason.
    ASSERT_TRUE(CloudRecordJson::read(record("0", asset), error)) << error;

    struct Case {
        const char* what;
        std::string json;
    };
    // Most cases alter one thing in the accepted shape, and the limits are missed by one:
    // 9223372036854775808 is 2^63, one above the largest signed 64-bit value, 4097 is one byte
    // over 4 KiB, and 268435457 is one byte over 256 MiB. In "QR==" a single byte is encoded, so
    // just the top two bits of R (010001) are used; the remaining 0001 is not zero, whereas "QQ=="
    // would leave 0000.
    const Case cases[] = {
        {"empty", ""},
        {"an array", "[]"},
        {"trailing content", record("1", "") + "x"},
        {"a key twice", "{" + head + ", \"recordName\": \"p\", \"modificationDate\": 1, \"fields\": {}}"},
        {"an unknown key", "{" + head + ", \"extra\": \"\", \"modificationDate\": 1, \"fields\": {}}"},
        {"a missing member", "{" + head + ", \"fields\": {}}"},
        {"a fractional date", record("1.5", "")},
        {"an exponent", record("1e3", "")},
        {"a leading zero", record("01", "")},
        {"a date past 64 bits", record("9223372036854775808", "")},
        {"a boolean", record("true", "")},
        {"an unknown field", record("1", "\"ProjectOwner\": \"me\"")},
        {"a text given as number", record("1", "\"ProjectUUID\": 7")},
        {"a text over 4 KiB", record("1", "\"ProjectUUID\": \"" + std::string(4097, 'x') + "\"")},
        {"raw invalid UTF-8", record("1", "\"ProjectUUID\": \"\xC3(\"")},
        {"an overlong UTF-8 form", record("1", "\"ProjectUUID\": \"\xC0\xAF\"")},
        {"a lone surrogate escape", record("1", "\"ProjectUUID\": \"\\ud800\"")},
        {"a raw control character", record("1", "\"ProjectUUID\": \"a\nb\"")},
        {"an unknown escape", record("1", "\"ProjectUUID\": \"\\x41\"")},
        {"bytes not in base64", record("1", "\"ProjectData\": \"ab$=\"")},
        {"base64 with stray bits", record("1", "\"ProjectData\": \"QR==\"")},
        {"base64 without padding", record("1", "\"ProjectData\": \"QQ\"")},
        {"an asset of another file",
         record("1", "\"ProjectAsset\": {\"file\": \"../asset-" + kTag + ".vmra\", \"size\": 5}")},
        {"an asset with another tag",
         record(
             "1",
             "\"ProjectAsset\": {\"file\": \"asset-ffffffffffffffffffffffffffffffff.vmra\", \"size\": 5}")},
        {"an asset of negative size",
         record("1", "\"ProjectAsset\": {\"file\": \"asset-" + kTag + ".vmra\", \"size\": -5}")},
        {"an asset over its limit",
         record("1", "\"ProjectAsset\": {\"file\": \"asset-" + kTag + ".vmra\", \"size\": 268435457}")},
        {"objects nested deeper", record("1", "\"ProjectAsset\": {\"file\": {\"x\": {}}, \"size\": 5}")},
        {"a bad change tag", "{\"recordType\": \"Projects\", \"recordName\": \"p\", \"changeTag\": \"ABC\", "
                             "\"modificationDate\": 1, \"fields\": {}}"},
        {"a bad record name", "{\"recordType\": \"Projects\", \"recordName\": \"../p\", \"changeTag\": \"" +
                                  kTag + "\", \"modificationDate\": 1, \"fields\": {}}"},
        {"an unknown record type", "{\"recordType\": \"Notes\", \"recordName\": \"p\", \"changeTag\": \"" +
                                       kTag + "\", \"modificationDate\": 1, \"fields\": {}}"},
        {"cut short", record("1", asset).substr(0, 60)},
    };
    for (const Case& c : cases) {
        // Cleared each time, so that the message of an earlier case cannot satisfy the check that
        // this refusal explains itself.
        error.clear();
        EXPECT_FALSE(CloudRecordJson::read(c.json, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

} // namespace
