// The project record's meta data: what is written, what is read back, the rules for
// absent fields and stored dates, and the refusal of messages that lack a required field.
#include <sstream>

#include "Core/Projects/Tests/ProjectTestSupport.h"

namespace {

using core::Project;
using project_test::ProjectsWorld;
using project_test::WallClock;

// In milliseconds since 1970, the unit in which the record keeps its dates.
constexpr std::uint64_t kNow = 1'700'000'000'000ull; // 14 November 2023

// EXPECT_TRUE is used because the ASSERT macros need a function that returns void. After a failed
// write the test is marked as failed but continues with whatever bytes were produced.
std::string serialized(Project& project) {
    std::ostringstream out;
    EXPECT_TRUE(project.serializeMetaData(out));
    return out.str();
}

// The result is passed on unchecked, since some tests expect the reading to be refused.
bool read(Project& project, const std::string& bytes) {
    std::istringstream in(bytes);
    return project.readMetaData(in);
}

TEST(Project, EveryFieldRoundTrips) {
    WallClock clock(kNow);
    Project source;
    source.name.set("Maison");
    source.galleryId.set("g-1");
    source.setAreaSize(84.5f);
    source.setRoomsNumber(6);
    source.setDescription("Two bedrooms");
    source.setIsPublic(false);
    source.setIsOnCloud(true);
    source.setUuid("6f1c8c1e-2b1a-4f7e-9a55-0c3b1d2e4f60");
    source.setGalleryOriginalProjectId("g-0");
    source.setGalleryOwnerId("owner");
    source.setGalleryCreatorId("creator");
    // Five seconds before the clock, 1'699'999'995'000, lies inside the range that
    // StoredDatesFollowTheReadingRule accepts, so the date comes back unchanged instead of as 0.
    source.setLastModificationDate(kNow - 5000);
    source.setContributors("ann,bob");
    source.setIsFreeProject(true);
    source.setIsDefaultProject(true);
    source.setIsTutoProject(true);
    source.setCameraMode("2D");
    // The record is written out, the lists are added to the parsed message, and the result is read
    // back into the same record, so the fields set above pass through one more round trip.
    std::istringstream lists(serialized(source));
    {
        // Snapshots and tags only come from a stored message.
        proto::core::ProjectMetaData meta;
        ASSERT_TRUE(meta.ParseFromIstream(&lists));
        meta.add_snapshots("a.jpg");
        meta.add_snapshots("b.jpg");
        meta.add_tags("modern");
        ASSERT_TRUE(read(source, meta.SerializeAsString()));
    }

    Project copy;
    ASSERT_TRUE(read(copy, serialized(source)));
    EXPECT_EQ(copy.name.get(), "Maison");
    EXPECT_EQ(copy.galleryId.get(), "g-1");
    // 84.5 has an exact binary form, so the float can be compared for equality.
    EXPECT_EQ(copy.getAreaSize(), 84.5f);
    EXPECT_EQ(copy.getRoomsNumber(), 6);
    EXPECT_EQ(copy.getDescription(), "Two bedrooms");
    EXPECT_EQ(copy.getSnapshots(), (std::vector<std::string>{"a.jpg", "b.jpg"}));
    EXPECT_EQ(copy.getTags(), std::vector<std::string>{"modern"});
    EXPECT_FALSE(copy.getIsPublic());
    EXPECT_TRUE(copy.getIsOnCloud());
    EXPECT_EQ(copy.getUuid(), "6f1c8c1e-2b1a-4f7e-9a55-0c3b1d2e4f60");
    EXPECT_EQ(copy.getGalleryOriginalProjectId(), "g-0");
    EXPECT_EQ(copy.getGalleryOwnerId(), "owner");
    EXPECT_EQ(copy.getGalleryCreatorId(), "creator");
    EXPECT_EQ(copy.getLastModificationDate(), kNow - 5000);
    // No setter above supplies this value. It comes with the written message, unlike in the next
    // test, where a message without the field reads as 0.
    EXPECT_EQ(copy.getWorkingTime(), 1u);
    EXPECT_EQ(copy.getContributors(), "ann,bob");
    EXPECT_TRUE(copy.getIsFreeProject());
    EXPECT_TRUE(copy.getIsDefaultProject());
    EXPECT_TRUE(copy.getIsTutoProject());
    EXPECT_EQ(copy.getCameraMode(), "2D");

    // The version is checked in the message itself, as it belongs to the written form.
    proto::core::ProjectMetaData written;
    ASSERT_TRUE(written.ParseFromString(serialized(copy)));
    EXPECT_EQ(written.protoversion(), Project::kMetaProtoVersion);
}

// The camera mode and the cloud flag are first set away from their defaults, so the checks can
// tell a field that was reset by reading from one that was merely left alone.
TEST(Project, AbsentOptionalFieldsGiveDefaultsAndWorkingTimeIsNoLongerCounted) {
    WallClock clock(kNow);
    Project project;
    ASSERT_FALSE(project.getUuid().empty());
    project.setCameraMode("2D");
    project.setIsOnCloud(true);
    ASSERT_TRUE(read(project, project_test::minimalMeta("Bare").SerializeAsString()));
    EXPECT_EQ(project.name.get(), "Bare");
    EXPECT_EQ(project.getCameraMode(), "3D");
    EXPECT_EQ(project.getUuid(), ""); // the drawn one is replaced by none
    EXPECT_EQ(project.getWorkingTime(), 0u);
    EXPECT_EQ(project.getLastModificationDate(), 0u);
    EXPECT_FALSE(project.getIsOnCloud());
    EXPECT_EQ(project.getAreaSize(), 0.0f);

    // Written back without the working time, every other field present.
    proto::core::ProjectMetaData written;
    // The has_ queries separate a field that is absent from one stored with its default value. A
    // missing working time must stay missing when written back, while the others are written even
    // when they hold defaults.
    ASSERT_TRUE(written.ParseFromString(serialized(project)));
    EXPECT_FALSE(written.has_working_time());
    EXPECT_TRUE(written.has_uuid());
    EXPECT_TRUE(written.has_is_free_project());
    EXPECT_TRUE(written.has_gallery_id());
}

// The clock is fixed because the rule compares dates with the present: 86'400'000 ms after kNow is
// 1'700'086'400'000, which counts as future and reads as 0.
TEST(Project, StoredDatesFollowTheReadingRule) {
    WallClock clock(kNow);
    // Values up to 9'999'999'999 are taken as seconds and multiplied by 1000. So 1'500'000'000
    // becomes 1'500'000'000'000, which is accepted although it lies below 1'506'895'200'000, the
    // lowest value accepted when stored as milliseconds. The next value, 10'000'000'000, is
    // already too large for seconds and far below that limit, so it gives 0.
    const struct {
        std::uint64_t stored;
        std::uint64_t expected;
    } cases[] = {
        {1'500'000'000ull, 1'500'000'000'000ull}, // seconds
        {9'999'999'999ull, 0},                    // seconds, in the future
        {10'000'000'000ull, 0},                   // neither seconds nor a trusted date
        {1'506'895'199'999ull, 0},                // just before the trusted dates
        {1'506'895'200'000ull, 1'506'895'200'000ull},
        {kNow + 86'400'000ull, 0}, // a day after now
    };
    for (const auto& c : cases) {
        proto::core::ProjectMetaData meta = project_test::minimalMeta("Dated");
        meta.set_last_modification_date(c.stored);
        Project project;
        ASSERT_TRUE(read(project, meta.SerializeAsString()));
        // The stored value is added to the failure text because the loop runs every case through
        // this one check.
        EXPECT_EQ(project.getLastModificationDate(), c.expected) << "stored " << c.stored;
    }
}

// Parsing has to succeed before anything is copied into the record; a reader that filled in fields
// as it went would leave a mixture of old and new values behind.
TEST(Project, AMessageWithoutARequiredFieldDoesNotParseAndLeavesTheRecordAlone) {
    for (const char* missing : {"name", "description", "is_public"}) {
        proto::core::ProjectMetaData meta = project_test::minimalMeta("Other");
        // The message carries a UUID and a camera mode that differ from the record's, so a partly
        // applied message would be noticed below.
        meta.set_uuid("stored-uuid");
        meta.set_camera_mode("2D");
        // The field is looked up by its name in the schema, so the strings in the loop must match
        // the message definition exactly.
        const google::protobuf::FieldDescriptor* field = meta.GetDescriptor()->FindFieldByName(missing);
        meta.GetReflection()->ClearField(&meta, field);

        Project project;
        project.name.set("Kept");
        const std::string uuid = project.getUuid();
        // The partial form of serialising is needed because the message deliberately lacks a
        // required field, which the ordinary call checks for.
        EXPECT_FALSE(read(project, meta.SerializePartialAsString())) << missing;
        EXPECT_EQ(project.name.get(), "Kept") << missing;
        EXPECT_EQ(project.getUuid(), uuid) << missing;
        EXPECT_EQ(project.getCameraMode(), "3D") << missing;
    }
}

// The project is neither registered nor stored in a package: writing its message to a plain stream
// is enough to cause both refreshes.
TEST(Project, AWrittenMessageAsksTheProjectListToRefreshTwice) {
    ProjectsWorld world;
    Project project;
    serialized(project);
    EXPECT_EQ(world.listener.calls,
              (std::vector<std::string>{"forceUpdateProjectList", "forceUpdateProjectList"}));
}

// The first copy has no gallery identifier of its own, only the reference to "first". The second
// copy must take over that reference, or the chain would break there. The creator is carried
// along, while the owner is dropped.
TEST(Project, ACopyOfACopyPointsAtTheFirstProjectOfTheChain) {
    Project original;
    original.galleryId.set("first");
    original.setGalleryCreatorId("creator");
    original.setGalleryOwnerId("owner");
    Project copy;
    copy.copyGalleryInfoFrom(original);
    EXPECT_EQ(copy.getGalleryOriginalProjectId(), "first");
    EXPECT_EQ(copy.galleryId.get(), "");
    EXPECT_EQ(copy.getGalleryOwnerId(), "");
    EXPECT_EQ(copy.getGalleryCreatorId(), "creator");

    Project copyOfCopy;
    copyOfCopy.copyGalleryInfoFrom(copy);
    EXPECT_EQ(copyOfCopy.getGalleryOriginalProjectId(), "first");
    EXPECT_EQ(copyOfCopy.getGalleryCreatorId(), "creator");
}

// The user is compared with the creator and not with the owner: "creator" keeps "g-7" and "owner",
// while "someone" gets neither. Both downloads still refer to "g-7" as their original and name its
// creator.
TEST(Project, OnlyItsCreatorDownloadingItAgainKeepsTheCommunityIdentity) {
    Project published;
    published.galleryId.set("g-7");
    published.setGalleryCreatorId("creator");
    published.setGalleryOwnerId("owner");
    const struct {
        const char* user;
        const char* galleryId;
        const char* owner;
    } cases[] = {{"creator", "g-7", "owner"}, {"someone", "", ""}};
    for (const auto& c : cases) {
        Project download;
        download.copyGalleryInfoFrom(published, c.user);
        EXPECT_EQ(download.galleryId.get(), c.galleryId) << c.user;
        EXPECT_EQ(download.getGalleryOwnerId(), c.owner) << c.user;
        EXPECT_EQ(download.getGalleryOriginalProjectId(), "g-7") << c.user;
        EXPECT_EQ(download.getGalleryCreatorId(), "creator") << c.user;
    }
}

} // namespace

namespace {

// The source gets a distinct value for each field, because a member forgotten in the assignment
// would go unnoticed if it equalled the default of a new record.
TEST(Project, AssignmentCopiesEveryMember) {
    using core::Project;
    project_test::WallClock clock(1'700'000'000'000ull);
    Project source;
    clock.now += 60'000; // the copy starts counting its working time later
    {
        proto::core::ProjectMetaData meta;
        meta.set_name("Maison");
        meta.set_area_size(84.5f);
        meta.set_rooms_number(6);
        meta.set_description("Two bedrooms");
        meta.add_snapshots("a.jpg");
        meta.add_tags("modern");
        meta.set_is_public(false);
        meta.set_is_on_cloud(true);
        meta.set_gallery_id("g-1");
        meta.set_gallery_original_project_id("g-0");
        meta.set_gallery_owner_id("owner");
        meta.set_gallery_creator_id("creator");
        meta.set_uuid("6f1c8c1e-2b1a-4f7e-9a55-0c3b1d2e4f60");
        meta.set_last_modification_date(1'600'000'000'000ull);
        meta.set_working_time(4242);
        meta.set_contributors("ann,bob");
        meta.set_is_free_project(true);
        meta.set_is_default_project(true);
        meta.set_is_tuto_project(true);
        meta.set_camera_mode("2D");
        std::istringstream in(meta.SerializeAsString());
        ASSERT_TRUE(source.readMetaData(in));
    }
    // Declared first and assigned afterwards on purpose: initialising it from source in one
    // statement would call the copy constructor instead of the assignment operator.
    Project copy;
    copy = source;
    // Whatever the meta data holds, the copy holds alike.
    std::ostringstream a;
    std::ostringstream b;
    ASSERT_TRUE(source.serializeMetaData(a));
    ASSERT_TRUE(copy.serializeMetaData(b));
    // Comparing the serialised bytes covers all that the message holds, without a check for each
    // field. The clock does not move between the two writes, so time cannot make them differ.
    EXPECT_EQ(b.str(), a.str());
    // The clock moved on by 60'000 ms before the copy was created, so a copy that kept its own
    // starting point would not match the source here.
    EXPECT_EQ(copy.getWorkingTimeReference(), source.getWorkingTimeReference());
    EXPECT_EQ(copy.getSnapshots(), std::vector<std::string>{"a.jpg"});
    // A second assignment replaces the lists, it does not append.
    copy = source;
    EXPECT_EQ(copy.getTags(), std::vector<std::string>{"modern"});
}

} // namespace
