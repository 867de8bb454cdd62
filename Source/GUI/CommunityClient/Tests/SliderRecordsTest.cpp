// The home slider's reply: the metadata that must read though nothing of it is shown,
// texts that may be null keeping their places, and the projects, whole or not at all.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "GUI/CommunityClient/Records/CommunitySlider.h"

namespace community {
namespace {

// Pieces replies together as JSON text and decodes them into a CommunitySlider. sliderProject
// makes a minimal valid project and sliderText joins a metadata part and a projects part, so a
// test can break one part and keep the other good. The first test checks what a good reply yields,
// the second that one flaw at any of the tried places yields no record and an error text.
constexpr const char* kSliderProject = R"({"id":%ID%,"tags":[],"screenshots":[]})";

std::string sliderProject(int id) {
    std::string text = kSliderProject;
    // Swaps the four characters of the placeholder for the number: 3 gives
    // {"id":3,"tags":[],"screenshots":[]}. Without the placeholder in the template, replace would
    // throw.
    text.replace(text.find("%ID%"), 4, std::to_string(id));
    return text;
}

// Both parts are pasted in unchecked, which lets the failing cases pass "null" or "{}" where an
// object or a list belongs.
std::string sliderText(const std::string& metadata, const std::string& projects) {
    return R"({"metadata":)" + metadata + R"(,"projects":)" + projects + "}";
}

// The least metadata that reads: both lists must be present, though they may be empty, and the
// other fields may be left out.
constexpr const char* kBareSliderMetadata = R"({"tags":[],"projects":[]})";

TEST(CommunitySliderRecord, ReadsTheMetadataAndTheProjectsInOrder) {
    const std::optional<CommunitySlider> bare =
        decodeJson<CommunitySlider>(sliderText(kBareSliderMetadata, "[]"));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->metadata, CommunitySliderMetas{});
    EXPECT_TRUE(bare->projects.empty());

    const std::string metadata =
        R"({"title":"Summer","description":"Best of","isActive":false,)"
        R"("eventStart":"2099-01-01T00:00:00Z","eventEnd":"2001-01-01T00:00:00+01:00",)"
        R"("tags":["x",null],"projects":[null,"12",null],"unknown":3})";
    // The ids run 3, 1, 2 so that sorting them in either direction would show.
    const std::optional<CommunitySlider> read = decodeJson<CommunitySlider>(
        sliderText(metadata, "[" + sliderProject(3) + "," + sliderProject(1) + "," + sliderProject(2) + "]"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->metadata.title, "Summer");
    EXPECT_EQ(read->metadata.isActive, false);
    // The offset is applied: midnight at +01:00 is 23:00 UTC on the day before.
    EXPECT_EQ(read->metadata.eventEnd, CommunityDate::fromInternetText("2000-12-31T23:00:00Z"));
    EXPECT_EQ(read->metadata.tags, (std::vector<std::optional<std::string>>{"x", std::nullopt}));
    EXPECT_EQ(read->metadata.projects,
              (std::vector<std::optional<std::string>>{std::nullopt, "12", std::nullopt}));
    // Inactive, ended before it started: the projects are there all the same, in order.
    ASSERT_EQ(read->projects.size(), 3u);
    EXPECT_EQ(read->projects[0].id, 3);
    EXPECT_EQ(read->projects[1].id, 1);
    EXPECT_EQ(read->projects[2].id, 2);
}

TEST(CommunitySliderRecord, AnyFailureFailsTheWholeReply) {
    const std::string projects = "[" + sliderProject(1) + "]";
    // The project's own fields are good; the screenshot that carries only an id makes it fail.
    const std::string bad = R"({"id":2,"tags":[],"screenshots":[{"id":1}]})";
    // Each text has one flaw: a list missing, null or of the wrong type, a wrong element, a flag
    // given as 1 or "true", a date without a time, or a wrong outer shape. The bad project sits
    // between two good ones to show that it is not just skipped.
    const std::string failing[] = {
        sliderText(R"({"projects":[]})", projects),
        sliderText(R"({"tags":null,"projects":[]})", projects),
        sliderText(R"({"tags":[]})", projects),
        sliderText(R"({"tags":["x",1],"projects":[]})", projects),
        sliderText(R"({"tags":[],"projects":[{"id":1}]})", projects),
        sliderText(R"({"tags":"x","projects":[]})", projects),
        sliderText(R"({"isActive":1,"tags":[],"projects":[]})", projects),
        sliderText(R"({"isActive":"true","tags":[],"projects":[]})", projects),
        sliderText(R"({"eventStart":"2024-01-01","tags":[],"projects":[]})", projects),
        sliderText(R"({"title":7,"tags":[],"projects":[]})", projects),
        sliderText("null", projects),
        sliderText(kBareSliderMetadata, "null"),
        sliderText(kBareSliderMetadata, "{}"),
        sliderText(kBareSliderMetadata, "[" + sliderProject(1) + "," + bad + "," + sliderProject(3) + "]"),
        sliderText(kBareSliderMetadata, "[" + sliderProject(1) + ",null]"),
        R"({"metadata":{"tags":[],"projects":[]}})",
        R"({"projects":[]})",
        "[" + sliderText(kBareSliderMetadata, projects) + "]",
        "[]",
        "\"slider\"",
    };
    for (const std::string& text : failing) {
        // Declared inside the loop, so the message of an earlier case cannot satisfy the check for
        // this one.
        std::string error;
        EXPECT_FALSE(decodeJson<CommunitySlider>(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

} // namespace
} // namespace community
