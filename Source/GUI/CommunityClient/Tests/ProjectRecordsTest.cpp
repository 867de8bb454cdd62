// The shared project record as the service sends it (every field, the required keys, the
// JSON types, nested records, whole-list failure, equality by id), the metadata sent to
// change a project, the 3D-model export text and the saved sharing form.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "GUI/CommunityClient/Records/CommunityProject.h"
#include "GUI/CommunityClient/Records/CommunityProjectUploadable.h"
#include "GUI/CommunityClient/Records/DecodeList.h"
#include "GUI/CommunityClient/Records/SavedShareForm.h"

namespace community {
namespace {

// A project holding every key, in the record's order, as the service would send it.
const std::vector<std::pair<std::string, std::string>> kFullProject = {
    {"id", "12"},
    {"title", R"("Loft")"},
    {"description", R"("Two floors")"},
    {"surface", "80.5"},
    {"rooms", "3"},
    {"public", "1"},
    {"tagsOfficial", R"("wood")"},
    {"tags", R"(["wood","loft"])"},
    {"datepublication", R"("2021-05-04T10:00:00Z")"},
    {"dateupdate", R"("2021-05-05T06:30:00Z")"},
    {"vmra", "1"},
    {"hasExport3d", "-1"},
    {"liked", "5"},
    {"favorited", "2"},
    {"downloads", "40"},
    {"owner", R"({"id":7,"login":"mira"})"},
    {"creator", R"({"id":8})"},
    {"category", R"({"id":"c1","taxonomy":"cat.type"})"},
    {"valid", "1"},
    {"poster", R"({"id":1,"urls":{"full_hd":"p/1.jpg"}})"},
    {"screenshots", R"([{"id":2,"urls":{}},{"id":3,"urls":{"original":"o/3.jpg"}}])"},
    {"contentUrls", R"({"shareUrl":"https://share.example.org/p/12"})"},
    {"config", R"({"cdn_host":"cdn.example.org"})"},
};

// The full project with each change applied: a key set to a JSON text (added at the end
// when the project lacks it), or removed with none.
std::string projectText(const std::vector<std::pair<std::string, std::optional<std::string>>>& changes = {}) {
    // Works on a copy, so one test's changes never reach the next. A vector of pairs rather than a
    // map keeps the keys in the record's order, which the byte-for-byte comparison with encodeJson
    // depends on.
    std::vector<std::pair<std::string, std::string>> members = kFullProject;
    for (const auto& [key, json] : changes) {
        // Looks the key up afresh for each change, because an erase or an added member before it
        // can invalidate an iterator kept from an earlier round.
        auto it = members.begin();
        while (it != members.end() && it->first != key) ++it;
        // No value means the key is absent, which is a different case from the text "null", which
        // puts a JSON null under the key. Removing a key that is not there does nothing.
        if (!json) {
            if (it != members.end()) members.erase(it);
        } else if (it != members.end()) {
            it->second = *json;
        } else {
            members.emplace_back(key, *json);
        }
    }
    std::string text = "{";
    // The opening brace alone has size 1, so only a later member gets a comma before it. Values
    // are pasted in as they stand, which lets a test put in any JSON text, and no spaces are
    // added, just as encodeJson writes none.
    for (const auto& [key, json] : members) text += (text.size() > 1 ? ",\"" : "\"") + key + "\":" + json;
    return text + "}";
}

// Goes both ways with the same text: a sample of the fields is checked by value, and the
// comparison of the written text then covers the keys not looked at one by one, such as "rooms" or
// "liked".
TEST(CommunityProjectRecord, ReadsEveryFieldAndWritesItBack) {
    const std::string full = projectText();
    const std::optional<CommunityProject> project = decodeJson<CommunityProject>(full);
    ASSERT_TRUE(project);
    EXPECT_EQ(project->id, 12);
    // 80.5 has an exact binary form, so comparing the float for equality holds without a
    // tolerance.
    EXPECT_EQ(project->surface, 80.5f);
    EXPECT_EQ(project->tags, (std::vector<std::string>{"wood", "loft"}));
    EXPECT_EQ(project->publicationDate, CommunityDate::fromInternetText("2021-05-04T10:00:00Z"));
    EXPECT_EQ(project->hasObjFile, -1);
    EXPECT_EQ(project->owner->login, "mira");
    EXPECT_EQ(project->creator->id, 8);
    // The category is derived from the taxonomy text: "cat.type" gives type, while the id "c1"
    // plays no part in this check.
    EXPECT_EQ(project->category->category(), CommunityTagCategory::type);
    // An assertion rather than an expectation, since the lines below index the list and would read
    // past its end if it were shorter.
    ASSERT_EQ(project->screenshots.size(), 2u);
    EXPECT_EQ(project->screenshots[0].id, 2);
    EXPECT_EQ(project->screenshots[1].urls.originalSize->text(), "o/3.jpg");
    EXPECT_EQ(project->contentUrls->shareUrl->text(), "https://share.example.org/p/12");
    EXPECT_EQ(project->config->cdnHost, "cdn.example.org");
    // Every key under its own name, in the record's order.
    EXPECT_EQ(encodeJson(*project), full);

    // Only the three required keys: the rest holds nothing and is left out.
    const std::optional<CommunityProject> bare =
        decodeJson<CommunityProject>(R"({"id":5,"tags":[],"screenshots":[],"ignored":{"deep":[null]}})");
    // The text also holds an unknown key with an object and a null inside it. Getting a project at
    // all shows that such a key is passed over instead of failing the read.
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->title || bare->surface || bare->owner || bare->poster || bare->contentUrls ||
                 bare->config);
    // The empty lists are written as [] because their keys are required, while an optional field
    // without a value loses its key. The text written is therefore one that can be read again, and
    // the unknown key is gone from it.
    EXPECT_EQ(encodeJson(*bare), R"({"id":5,"tags":[],"screenshots":[]})");
}

// Each row changes one key of a project that otherwise reads well, so a failed read can only come
// from that key.
TEST(CommunityProjectRecord, EdgeCasesOfTheReply) {
    using Check = std::function<void(const CommunityProject&)>;
    // Looks further into a project that was read. Most rows leave it empty, as it is enough to
    // know whether the read succeeded.
    struct Case {
        const char* key;
        std::optional<std::string> json; // none: the key is left out
        bool reads;
        Check check = {};
    };
    // The values are JSON texts, so R"("3")" is a string and "3" a number. Many rows turn on that
    // difference: "rooms" takes 3 but neither "3" in quotes nor 3.5, and "surface" takes the whole
    // number 80 as well as a fraction.
    const Case cases[] = {
        // Required keys.
        {"tags", std::nullopt, false},
        {"tags", "null", false},
        {"tags", "[]", true, [](const CommunityProject& p) { EXPECT_TRUE(p.tags.empty()); }},
        {"tags", R"(["a",null])", false},
        {"tags", R"(["a",1])", false},
        {"tags", R"("a,b")", false},
        {"screenshots", std::nullopt, false},
        {"screenshots", "null", false},
        {"screenshots", "[]", true, [](const CommunityProject& p) { EXPECT_TRUE(p.screenshots.empty()); }},
        {"id", std::nullopt, false},
        {"id", "null", false},
        {"id", R"("12")", false},
        {"id", "12.5", false},
        // Types of the optional keys.
        {"rooms", "3.5", false},
        {"rooms", R"("3")", false},
        {"surface", "80", true, [](const CommunityProject& p) { EXPECT_EQ(p.surface, 80.0f); }},
        {"surface", R"("80")", false},
        {"public", "null", true, [](const CommunityProject& p) { EXPECT_FALSE(p.isPublic); }},
        {"title", "5", false},
        {"liked", "true", false},
        // Dates: to the second, with a zone.
        {"datepublication", R"("2021-05-04T12:00:00+02:00")", true,
         [](const CommunityProject& p) {
             // 12:00 at two hours ahead of UTC is 10:00 UTC, so both texts name the same moment
             // and the dates must be equal.
             EXPECT_EQ(p.publicationDate, CommunityDate::fromInternetText("2021-05-04T10:00:00Z"));
         }},
        {"datepublication", R"("2021-05-04T10:00:00.500Z")", false},
        {"datepublication", R"("2021-05-04T10:00:00")", false},
        {"dateupdate", R"("2021-05-04")", false},
        // Nested records, by their own rules.
        {"owner", "null", true, [](const CommunityProject& p) { EXPECT_FALSE(p.owner); }},
        {"owner", R"({"login":"mira"})", false},
        {"owner", "[]", false},
        {"creator", R"({"id":"8"})", false},
        {"category", R"({"id":"c1"})", false},
        {"category", R"({"id":"c1","taxonomy":"cat.type","valid":"1"})", false},
        {"poster", R"({"id":1})", false},
        {"screenshots", R"([{"id":2,"urls":{}},{"id":"3","urls":{}}])", false},
        {"screenshots", R"([{"id":2,"urls":{}},null])", false},
        {"contentUrls", R"({"shareUrl":null})", true,
         [](const CommunityProject& p) {
             // The object is present and only its link is null, so the outer record must exist
             // while the link inside holds nothing. An empty string as the link, two rows further
             // on, fails the read instead.
             ASSERT_TRUE(p.contentUrls);
             EXPECT_FALSE(p.contentUrls->shareUrl);
         }},
        {"contentUrls", R"({"shareUrl":""})", false},
        {"contentUrls", R"({"shareUrl":"a b"})", false},
        {"contentUrls", R"({"local_files_exists":{"vmra":1}})", false},
        {"config", R"({"cdn_host":1})", false},
        {"config", "null", true, [](const CommunityProject& p) { EXPECT_FALSE(p.config); }},
    };
    for (const Case& c : cases) {
        const std::string text = projectText({{c.key, c.json}});
        // Names the row in any failure message, since all rows share the same few check lines.
        SCOPED_TRACE(std::string(c.key) + " = " + c.json.value_or("(absent)"));
        std::string error;
        const std::optional<CommunityProject> project = decodeJson<CommunityProject>(text, &error);
        // A wrong result ends the test here, so the rows after it are not run. The reason given by
        // the decoder is printed with it.
        ASSERT_EQ(project.has_value(), c.reads) << error;
        // The check has to be tested first, because calling an empty std::function throws.
        if (project && c.check) c.check(*project);
        if (!project) {
            // This holds for nested faults too: an owner without an id must give a reason that
            // mentions "owner", so the outer key is not lost when the inner record fails.
            EXPECT_NE(error.find(c.key), std::string::npos) << "the reason names the key: " << error;
        }
    }
    // The project inside the brackets is valid, so the read fails on the outer type alone.
    EXPECT_FALSE(decodeJson<CommunityProject>("[" + projectText() + "]")) << "a reply that is no object";
}

// A list is read whole or not at all. First two good projects with the ids 12 and 13 are read, so
// the failures below cannot come from the list form itself.
TEST(CommunityProjectRecord, OneBadProjectFailsTheWholeList) {
    const std::string good = projectText();
    const std::optional<std::vector<CommunityProject>> list =
        decodeList<CommunityProject>("[" + good + "," + projectText({{"id", "13"}}) + "]");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[1].id, 13);

    // All three faults sit inside nested records: a number where an image link belongs, a rank
    // given as text, and a category without its id.
    for (const auto& bad : {
             projectText({{"screenshots", R"([{"id":2,"urls":{"original":7}}])"}}),
             projectText({{"owner", R"({"id":7,"rank":"2"})"}}),
             projectText({{"category", R"({"taxonomy":"cat.type"})"}}),
         }) {
        // The good project has already been read when the bad one is met, so this catches a
        // decoder that returns what it has so far. The reverse order below catches one that skips
        // a bad first element.
        EXPECT_FALSE(decodeList<CommunityProject>("[" + good + "," + bad + "]")) << bad;
        EXPECT_FALSE(decodeList<CommunityProject>("[" + bad + "," + good + "]")) << bad;
    }
}

// This form of decodeList fills a vector the caller already has and reports a failure through the
// reader, so what the vector holds after a failure matters.
TEST(CommunityProjectRecord, ListInsideARecordIsWholeOrLeftAsItWas) {
    // The id 99 occurs in neither text, so an image with it can only be the one put here
    // beforehand.
    const CommunityImage kept{99, {}};
    std::vector<CommunityImage> images{kept};
    // The third element has a text as its id. Two elements were readable before it, which is what
    // makes a partly filled list possible.
    JsonObjectReader failing = JsonObjectReader::fromText(
        R"({"list":[{"id":1,"urls":{}},{"id":2,"urls":{}},{"id":"3","urls":{}}]})");
    decodeList(failing, "list", images);
    EXPECT_FALSE(failing.ok());
    EXPECT_EQ(images, std::vector<CommunityImage>{kept}) << "no partial list";

    JsonObjectReader reading =
        JsonObjectReader::fromText(R"({"list":[{"id":1,"urls":{}},{"id":2,"urls":{}}]})");
    // The vector still holds image 99 at this point. Ending up with exactly two entries shows that
    // a successful read replaces the old content and does not append to it.
    decodeList(reading, "list", images);
    ASSERT_TRUE(reading.ok());
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0].id, 1);
    EXPECT_EQ(images[1].id, 2);
}

TEST(CommunityProjectRecord, EqualByIdAlone) {
    CommunityProject a = *decodeJson<CommunityProject>(projectText());
    // Two other fields differ while the id stays 12, so the projects still count as equal. Code
    // that needs to notice changed content cannot rely on this comparison.
    CommunityProject b =
        *decodeJson<CommunityProject>(projectText({{"title", R"("Other")"}, {"owner", "null"}}));
    EXPECT_EQ(a, b);
    b = a;
    b.id = 13;
    EXPECT_NE(a, b) << "same content, another project";
}

// JSON has no form for NaN or infinity, so encodeJson gives no text at all instead of leaving the
// field out or writing null.
TEST(CommunityProjectRecord, ANonFiniteSurfaceCannotBeWritten) {
    CommunityProject project;
    project.surface = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(encodeJson(project));
    project.surface = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(encodeJson(project));
}

TEST(CommunityProjectUploadableRecord, WritesOnlyTheFieldsGivenAndNeverNull) {
    // With nothing given, the body still carries "valid":1, and the default constructor must agree
    // with empty arguments.
    EXPECT_EQ(encodeJson(CommunityProjectUploadable(CommunityProjectUploadable::Arguments{})),
              R"({"valid":1})");
    EXPECT_EQ(encodeJson(CommunityProjectUploadable()), R"({"valid":1})");

    // Given two hours ahead of UTC, so the expected body below shows 10:00:00Z in place of
    // 12:00:00.
    const CommunityDate now = *CommunityDate::fromInternetText("2024-03-01T12:00:00+02:00");
    // The float nearest to 80.1 is about 80.0999985, yet the body must say 80.1. The title holds
    // quotes to exercise escaping, and the public value 0 must be written like any other number.
    const CommunityProjectUploadable full({
        .title = "Loft \"A\"",
        .description = "Two floors",
        .surface = 80.1f,
        .roomsNumber = 3,
        .tags = std::vector<std::string>{"wood", "loft"},
        .updateDate = now,
        .updateVRDate = now,
        .isPublic = 0,
        .idCreator = 8,
        .hasExport3d = -1,
        .sketchfabInfos = export3dText("m1", "https://sketchfab.example/m1"),
    });
    const std::optional<std::string> written = encodeJson(full);
    // The model text is itself JSON but travels as a string inside the body, hence the escaped
    // quotes. The tags leave under "tags0" as one joined text, not as an array.
    EXPECT_EQ(written, R"({"title":"Loft \"A\"","description":"Two floors","surface":80.1,"rooms":3,)"
                       R"("tags0":"wood,loft","dateupdate":"2024-03-01T10:00:00Z",)"
                       R"("dateexportvr":"2024-03-01T10:00:00Z","public":0,"valid":1,"idcreator":8,)"
                       R"("hasExport3d":-1,"export3d":"{\"sketchfab\":{\"id\":\"m1\",)"
                       R"(\"uri\":\"https://sketchfab.example/m1\"}}"})");
    ASSERT_TRUE(written);
    EXPECT_EQ(written->find("null"), std::string::npos);
    EXPECT_EQ(decodeJson<CommunityProjectUploadable>(*written), full);

    // Zero rooms is a value that was given, so it is written. Only an absent field is left out.
    const CommunityProjectUploadable partial({.description = "Two floors", .roomsNumber = 0});
    EXPECT_EQ(encodeJson(partial), R"({"description":"Two floors","rooms":0,"valid":1})");
}

TEST(CommunityProjectUploadableRecord, JoinsTheTagsWithCommas) {
    struct Case {
        // No list and an empty list are different: the first sends no key, the second sends
        // "tags0" as an empty text.
        std::optional<std::vector<std::string>> tags;
        std::optional<std::string> tags0;
    };
    const Case cases[] = {
        {std::vector<std::string>{"a", "b"}, "a,b"},
        {std::vector<std::string>{}, ""},
        {std::vector<std::string>{"wood"}, "wood"},
        {std::vector<std::string>{"a", "b", "c"}, "a,b,c"},
        {std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const CommunityProjectUploadable uploadable({.tags = c.tags});
        // The join happens when the record is built, so its tags field already holds the single
        // text before anything is encoded.
        EXPECT_EQ(uploadable.tags, c.tags0);
        const std::string body = *encodeJson(uploadable);
        // The joined text is pasted between quotes without escaping, which works because no tag in
        // the table holds a quote or a backslash.
        const std::string expected =
            c.tags0 ? R"({"tags0":")" + *c.tags0 + R"(","valid":1})" : R"({"valid":1})";
        EXPECT_EQ(body, expected);
    }
}

// The record can be built with such a surface. The failure comes on encoding and takes the whole
// body with it, so no request text exists that silently lacks the surface.
TEST(CommunityProjectUploadableRecord, NonFiniteSurfaceFailsTheBody) {
    for (const float surface :
         {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
          -std::numeric_limits<float>::infinity()})
        EXPECT_FALSE(encodeJson(CommunityProjectUploadable({.surface = surface})));
}

TEST(CommunityProjectUploadableRecord, ReadsBackWithOnlyValidRequired) {
    const std::optional<CommunityProjectUploadable> minimal =
        decodeJson<CommunityProjectUploadable>(R"({"valid":1,"rooms":null,"tags0":null})");
    ASSERT_TRUE(minimal);
    // Null under an optional key reads the same as a missing key, so the result equals a record
    // built with no arguments.
    EXPECT_EQ(*minimal, CommunityProjectUploadable());
    const std::optional<CommunityProjectUploadable> zero =
        decodeJson<CommunityProjectUploadable>(R"({"valid":0})");
    ASSERT_TRUE(zero);
    // An explicit 0 must survive the read and not be replaced by the 1 that a newly built record
    // carries.
    EXPECT_EQ(zero->isValid, 0);
    // The first four texts fail on "valid" itself, and the last two on an optional key of the
    // wrong type. Here "tags0" is one text, so the array form is refused.
    for (const char* failing : {"{}", R"({"valid":null})", R"({"valid":"1"})", R"({"valid":1.5})",
                                R"({"valid":1,"idcreator":"8"})", R"({"valid":1,"tags0":["a"]})"})
        EXPECT_FALSE(decodeJson<CommunityProjectUploadable>(failing)) << failing;
}

TEST(Export3dText, IsTheCompactModelObject) {
    EXPECT_EQ(export3dText("0a1b2c", "https://sketchfab.com/3d-models/0a1b2c"),
              R"({"sketchfab":{"id":"0a1b2c","uri":"https://sketchfab.com/3d-models/0a1b2c"}})");

    // Whatever the texts hold, the result is JSON that gives them back.
    for (const auto& [id, uri] : std::vector<std::pair<std::string, std::string>>{
             {R"(a"b)", R"(https://x/"},"x":{")"},
             {"back\\slash", std::string("nul\0tab\tnewline\n", 16)},
             {"", ""},
         }) {
        // The first link would close the object and open another if its quotes were not escaped.
        // The second needs its explicit length of 16, as a plain C string would end at the zero
        // byte after "nul".
        const std::string text = export3dText(id, uri);
        JsonObjectReader reader = JsonObjectReader::fromText(text);
        std::string readId;
        std::string readUri;
        // Reads the nested object through its own reader, which writes into the two strings
        // outside the callback for comparison afterwards.
        reader.object("sketchfab", [&](JsonObjectReader& model) {
            model.text("id", readId);
            model.text("uri", readUri);
        });
        ASSERT_TRUE(reader.ok()) << text << ": " << reader.error();
        EXPECT_EQ(readId, id);
        EXPECT_EQ(readUri, uri);
    }
}

TEST(SavedShareFormTest, FillReadAndClear) {
    SavedShareForm& form = SavedShareForm::shared();
    // The form is shared by the whole process, so whatever an earlier test left in it has to go
    // before the empty state can be checked.
    form.clear();
    EXPECT_FALSE(form.localTmpSavedData);
    EXPECT_FALSE(form.localTmpSavedScreenshotList);

    // The two flags are given opposite values so that a mix-up of their order would show in the
    // checks below.
    form.localTmpSavedData = SavedShareForm::Data{"My loft", {"wood", "loft"}, true, false};
    form.localTmpSavedScreenshotList = std::vector<CommunityImage>{{4, {}}, {5, {}}};

    const SavedShareForm& again = SavedShareForm::shared();
    EXPECT_EQ(&again, &form) << "one value for the whole process";
    ASSERT_TRUE(again.localTmpSavedData);
    EXPECT_EQ(again.localTmpSavedData->description, "My loft");
    EXPECT_EQ(again.localTmpSavedData->tagIds, (std::vector<std::string>{"wood", "loft"}));
    EXPECT_TRUE(again.localTmpSavedData->shouldUploadProjectBinary);
    EXPECT_FALSE(again.localTmpSavedData->shouldUploadToSketchfab);
    ASSERT_TRUE(again.localTmpSavedScreenshotList);
    EXPECT_EQ(again.localTmpSavedScreenshotList->size(), 2u);

    // Also leaves the shared form empty for tests that run later in the same process.
    form.clear();
    EXPECT_FALSE(SavedShareForm::shared().localTmpSavedData);
    EXPECT_FALSE(SavedShareForm::shared().localTmpSavedScreenshotList);
}

} // namespace
} // namespace community
