// The screenshot records and the content records that a shared project carries: which
// keys are required, what an absent or null key reads as, which values fail, and what is
// written back.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "GUI/CommunityClient/Records/CommunityConfig.h"
#include "GUI/CommunityClient/Records/CommunityContentUrls.h"
#include "GUI/CommunityClient/Records/CommunityImage.h"

namespace community {
namespace {

// Decodes short JSON texts into the image, content and configuration records and encodes them
// again. The written text is compared exactly, so the order of its keys is tested too. An optional
// member is empty when its key is absent or null, while a value of the wrong type refuses the
// whole record. The tests share no state and can run in any order.
TEST(CommunityImageRecord, ReadsTheRequiredIdAndUrls) {
    const std::optional<CommunityImage> bare = decodeJson<CommunityImage>(R"({"id":7,"urls":{}})");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->id, 7);
    EXPECT_EQ(bare->urls, CommunityImageUrls{});
    EXPECT_EQ(encodeJson(*bare), R"({"id":7,"urls":{}})");

    const std::optional<CommunityImage> onlyFullHd =
        decodeJson<CommunityImage>(R"({"id":7,"urls":{"full_hd":"https://cdn.example.org/7/hd.jpg","x":1}})");
    ASSERT_TRUE(onlyFullHd);
    EXPECT_FALSE(onlyFullHd->urls.originalSize);
    EXPECT_FALSE(onlyFullHd->urls.sliderSize);
    // The unknown key "x" is ignored on reading and is not kept for writing.
    EXPECT_EQ(encodeJson(*onlyFullHd), R"({"id":7,"urls":{"full_hd":"https://cdn.example.org/7/hd.jpg"}})");

    const std::optional<CommunityImage> nullOriginal =
        decodeJson<CommunityImage>(R"({"id":7,"urls":{"original":null,"slider_big":"s/7.jpg"}})");
    ASSERT_TRUE(nullOriginal);
    EXPECT_FALSE(nullOriginal->urls.originalSize);
    // A relative address is accepted and kept as it was sent, not completed with a host.
    EXPECT_EQ(nullOriginal->urls.sliderSize->text(), "s/7.jpg");

    // Written in the record's key order, whatever order the reply had.
    const std::optional<CommunityImage> all = decodeJson<CommunityImage>(
        R"({"urls":{"full_hd":"h.jpg","original":"o.jpg","slider_big":"s.jpg"},"id":-3})");
    ASSERT_TRUE(all);
    EXPECT_EQ(encodeJson(*all),
              R"({"id":-3,"urls":{"original":"o.jpg","slider_big":"s.jpg","full_hd":"h.jpg"}})");
}

// Most texts change one thing in the smallest valid image, an id and an empty "urls" object.
// Values are not converted: "12" is no id, and 7.5 is not cut to 7. An empty address or one with a
// space refuses the whole image, not just that size, and an array around a valid image is not
// unwrapped.
TEST(CommunityImageRecord, RefusesWhatIsNotAnImage) {
    for (const char* failing : {
             R"({"urls":{}})",
             R"({"id":7})",
             R"({"id":null,"urls":{}})",
             R"({"id":7,"urls":null})",
             R"({"id":"12","urls":{}})",
             R"({"id":7.5,"urls":{}})",
             R"({"id":7,"urls":[]})",
             R"({"id":7,"urls":"https://cdn.example.org/7.jpg"})",
             R"({"id":7,"urls":{"original":3}})",
             R"({"id":7,"urls":{"full_hd":""}})",
             R"({"id":7,"urls":{"slider_big":"a b.jpg"}})",
             R"([{"id":7,"urls":{}}])",
         })
        EXPECT_FALSE(decodeJson<CommunityImage>(failing)) << failing;
}

// No key is required in these records. The share address is parsed as an address, while "vmra" is
// kept as plain text.
TEST(CommunityContentRecords, ReadTheShareAddressAndTheFileFlags) {
    const std::optional<CommunityContentUrls> shareOnly =
        decodeJson<CommunityContentUrls>(R"({"shareUrl":"https://share.example.org/p/12"})");
    ASSERT_TRUE(shareOnly);
    EXPECT_FALSE(shareOnly->vmra);
    EXPECT_FALSE(shareOnly->vmraVR);
    EXPECT_FALSE(shareOnly->fileTest);
    EXPECT_EQ(shareOnly->shareUrl->text(), "https://share.example.org/p/12");

    const std::optional<CommunityContentUrls> nullShare =
        decodeJson<CommunityContentUrls>(R"({"shareUrl":null,"vmra":"files/12.vmra"})");
    ASSERT_TRUE(nullShare);
    EXPECT_FALSE(nullShare->shareUrl) << "no address: the share action does nothing";
    EXPECT_EQ(nullShare->vmra, "files/12.vmra");

    const std::optional<CommunityContentUrls> files =
        decodeJson<CommunityContentUrls>(R"({"local_files_exists":{"vmra":true,"vmravr":null}})");
    ASSERT_TRUE(files);
    ASSERT_TRUE(files->fileTest);
    // Comparing with true tests the value itself. EXPECT_TRUE on an optional flag would pass for a
    // present false as well.
    EXPECT_EQ(files->fileTest->vmraFileExist, true);
    // A null flag reads as not given, which is different from false.
    EXPECT_FALSE(files->fileTest->vmraVRFileExist);

    const std::optional<CommunityConfig> cdnOnly =
        decodeJson<CommunityConfig>(R"({"cdn_host":"cdn.example.org"})");
    ASSERT_TRUE(cdnOnly);
    EXPECT_EQ(cdnOnly->cdnHost, "cdn.example.org");
    EXPECT_FALSE(cdnOnly->sharingHost);

    // A bad value in an optional member is not treated as absent; it refuses the record, even from
    // inside the nested flags. Neither 1 nor "true" passes for a boolean.
    for (const char* failing : {
             R"({"shareUrl":""})",
             R"({"shareUrl":"a b"})",
             R"({"shareUrl":12})",
             R"({"vmra":1})",
             R"({"local_files_exists":{"vmra":1}})",
             R"({"local_files_exists":{"vmravr":"true"}})",
             R"({"local_files_exists":[]})",
         })
        EXPECT_FALSE(decodeJson<CommunityContentUrls>(failing)) << failing;
    EXPECT_FALSE(decodeJson<CommunityConfig>(R"({"sharing_host":5})"));
}

TEST(CommunityContentRecords, WriteOnlyWhatTheyHold) {
    EXPECT_EQ(encodeJson(CommunityContentUrls{}), "{}");
    EXPECT_EQ(encodeJson(CommunityConfig{}), "{}");
    EXPECT_EQ(encodeJson(CommunityFileTest{}), "{}");

    // The keys stand in the order in which the record writes them, so reading and writing has to
    // give back the identical text. The false flag has to survive, because it is a held value and
    // not an absent one.
    const std::string full =
        R"({"vmra":"f/12.vmra","vmravr":"f/12.vr","shareUrl":"https://s.example.org/p/12",)"
        R"("local_files_exists":{"vmra":true,"vmravr":false}})";
    const std::optional<CommunityContentUrls> read = decodeJson<CommunityContentUrls>(full);
    ASSERT_TRUE(read);
    EXPECT_EQ(encodeJson(*read), full);

    // Flags that are present but empty are written as an empty object, whereas absent flags leave
    // out the key, as the first check of this test shows.
    CommunityContentUrls emptyFlags;
    emptyFlags.fileTest = CommunityFileTest{};
    EXPECT_EQ(encodeJson(emptyFlags), R"({"local_files_exists":{}})");
}

} // namespace
} // namespace community
