/*
 * Checks that a project in the earlier format comes back whole, or is refused with a logged
 * reason. The helpers build a protobuf message, serialise it and put a length in front; the tests
 * then drop required fields or spoil the length or the bytes before handing the result to
 * PreviousProjectFile::read. Most reads go through a string stream under the name "old.vmr", while
 * one test writes a real file and another uses a stream that can't seek. A log capture is alive
 * during the reads, so silence on success is checked as well as the wording of a failure.
 */
#include "Core/Projects/PreviousProjectFile.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>

#include <gtest/gtest.h>

#include "Core/projectV2.pb.h"
#include "Platform/LogCapture.h"

namespace {

using core::PreviousProjectFile;
using platform::kLogError;
using platform::ScopedLogCapture;

// Fixture writing: this system never writes the previous format, so the framing lives
// here. A little-endian length, then the message bytes.
std::string framed(const std::string& message, std::uint32_t length) {
    std::string bytes(4, '\0');
    // Shifting by 8 * i puts the lowest byte first: a length of 300 (0x12c) is written as 2c 01 00
    // 00. The length is passed apart from the message so that a case can claim one that doesn't
    // fit.
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>(length >> (8 * i));
    return bytes + message;
}

std::string framed(const std::string& message) {
    return framed(message, static_cast<std::uint32_t>(message.size()));
}

// The smallest complete project: a plan camera and an empty 3D camera (none of whose
// fields is required).
archi_pb::Project minimalProject() {
    // Proto2 counts a required field as present only once it is set, so x and y are set even
    // though they are 0. For the 3D camera, calling mutable_camera_3d() is enough to mark it
    // present.
    archi_pb::Project project;
    archi_pb::Camera2d* camera = project.mutable_camera_2d();
    camera->mutable_position()->set_x(0);
    camera->mutable_position()->set_y(0);
    camera->set_zoom(12.5f);
    project.mutable_camera_3d();
    return project;
}

archi_pb::Project projectWithContent() {
    archi_pb::Project project = minimalProject();
    project.set_name("Maison");
    // The explicit size keeps all five bytes; built from the bare literal, the string would end at
    // the zero byte after "BM".
    project.set_thumbnail(std::string("BM\0\xff\x10", 5));
    for (int id : {1, 2}) {
        archi_pb::CtrlPoint* point = project.add_ctrl_points();
        point->set_id(id);
        point->mutable_point()->set_x(static_cast<float>(id));
        point->mutable_point()->set_y(0);
        point->add_linked_walls(7);
    }
    // The ids agree with each other: wall 7 runs from point 1 to point 2, and both points list
    // wall 7.
    archi_pb::Wall* wall = project.add_walls();
    wall->set_id(7);
    wall->set_start_point(1);
    wall->set_end_point(2);
    archi_pb::Furniture* chair = project.add_furnitures();
    chair->set_id(3);
    chair->mutable_position()->set_x(0.5f);
    chair->mutable_position()->set_y(0.5f);
    chair->set_rotation(1.0f);
    chair->set_database_id("chair_01");
    return project;
}

std::string fixture(const archi_pb::Project& project) {
    // A fixture that lacks a required field is reported here with the field's name, rather than
    // showing up later as a puzzling refusal by the reader.
    EXPECT_TRUE(project.IsInitialized()) << project.InitializationErrorString();
    return framed(project.SerializeAsString());
}

// Reads `bytes` as the content of the file "old.vmr".
bool readBytes(const std::string& bytes, archi_pb::Project* project) {
    std::istringstream in(bytes);
    return PreviousProjectFile::read(in, "old.vmr", project);
}

TEST(PreviousProjectFile, ReadsAFramedProjectFile) {
    const std::string path = (std::filesystem::path(testing::TempDir()) / "PreviousProjectFile.vmr").string();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the read below opens it. Binary mode stops Windows from expanding newline bytes
    // inside the message.
    std::ofstream(path, std::ios::binary) << fixture(projectWithContent());

    ScopedLogCapture capture;
    archi_pb::Project read;
    ASSERT_TRUE(PreviousProjectFile::read(path, &read));
    std::filesystem::remove(path);
    EXPECT_TRUE(capture.entries.empty());
    EXPECT_EQ(read.SerializeAsString(), projectWithContent().SerializeAsString());
    EXPECT_EQ(read.thumbnail(), std::string("BM\0\xff\x10", 5));
    EXPECT_EQ(read.camera_2d().zoom(), 12.5f);
    // Absent fields with explicit defaults.
    ASSERT_EQ(read.walls_size(), 1);
    // The fixture sets none of these three, so the values come from the schema's defaults;
    // visibility is the one that defaults to true.
    EXPECT_TRUE(read.walls(0).visibility());
    EXPECT_FALSE(read.furnitures(0).is_mirrored());
    EXPECT_FALSE(read.icloud_sync());
}

TEST(PreviousProjectFile, AcceptsEmptyCameraAndIgnoresBytesAfterTheMessage) {
    ScopedLogCapture capture;
    archi_pb::Project read;
    EXPECT_TRUE(readBytes(fixture(minimalProject()), &read));
    // An empty sub-message is still written, as a tag and a zero length, so its presence survives
    // the round trip.
    EXPECT_TRUE(read.has_camera_3d());
    // The prefix counts the message alone, so these four extra bytes lie beyond what it announces.
    EXPECT_TRUE(readBytes(fixture(minimalProject()) + "junk", &read));
    EXPECT_TRUE(capture.entries.empty());
}

TEST(PreviousProjectFile, RefusesProjectsMissingARequiredField) {
    archi_pb::Project noCamera3d = projectWithContent();
    noCamera3d.clear_camera_3d();
    archi_pb::Project wallWithoutEnd = projectWithContent();
    wallWithoutEnd.mutable_walls(0)->clear_end_point();
    archi_pb::Project pointWithoutY = projectWithContent();
    pointWithoutY.mutable_ctrl_points(1)->mutable_point()->clear_y();
    archi_pb::Project openingWithoutPosition = projectWithContent();
    // The new opening gets its database_id but no position, which leaves a gap two levels below
    // the project.
    openingWithoutPosition.mutable_walls(0)->add_joinery_works()->set_database_id("door");

    const struct {
        const char* name;
        const archi_pb::Project& project;
    } cases[] = {
        {"project without camera_3d", noCamera3d},
        {"wall without end_point", wallWithoutEnd},
        {"control point whose position lacks y", pointWithoutY},
        {"opening in a wall without its position", openingWithoutPosition},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.project.IsInitialized());
        ScopedLogCapture capture;
        archi_pb::Project read;
        // The partial variant serialises without insisting on required fields, and the length is
        // correct, so the missing field is the only ground for refusal.
        EXPECT_FALSE(readBytes(framed(c.project.SerializePartialAsString()), &read));
        EXPECT_TRUE(capture.contains(kLogError, "Can't parse project \"old.vmr\", ParseFromString error."));
        EXPECT_EQ(capture.entries.size(), 1u);
        // Nothing of a refused project is left to convert.
        EXPECT_EQ(read.ByteSizeLong(), 0u);
    }
}

TEST(PreviousProjectFile, RefusesBrokenFramingWithItsReason) {
    const std::string message = minimalProject().SerializeAsString();
    // The minimal message takes 21 bytes: 19 for the plan camera and 2 for the empty 3D camera.
    // Cut short by two, 19 of them remain and the error still names the announced 21; one byte
    // beyond announces 22. The prefix 0xffffffff is reported as -1, its value as a signed 32-bit
    // number.
    const int size = static_cast<int>(message.size());
    const struct {
        const char* name;
        std::string bytes;
        std::string error;
    } cases[] = {
        {"empty file", "", "read error."},
        {"length cut short", framed(message).substr(0, 3), "read error."},
        {"message cut short", framed(message).substr(0, 4 + message.size() - 2),
         "read(" + std::to_string(size) + ") error."},
        {"length one byte beyond the file", framed(message, size + 1),
         "read(" + std::to_string(size + 1) + ") error."},
        {"length of 4 GiB", framed(message, 0xffffffffu), "read(-1) error."},
        {"bytes that are no message", framed(std::string(size, '\xff')), "ParseFromString error."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case keeps the count of one entry from including errors of
        // earlier cases.
        ScopedLogCapture capture;
        archi_pb::Project read;
        EXPECT_FALSE(readBytes(c.bytes, &read));
        EXPECT_TRUE(capture.contains(kLogError, "Can't parse project \"old.vmr\", " + c.error));
        EXPECT_EQ(capture.entries.size(), 1u);
    }
}

// A stream that can't tell its position, like a pipe.
class UnseekableBuffer : public std::streambuf {
public:
    explicit UnseekableBuffer(std::string bytes) : bytes_(std::move(bytes)) {
        // The read area covers the object's own copy of the bytes, so plain reading works.
        // Positioning fails because the seek functions inherited from std::streambuf return -1.
        setg(bytes_.data(), bytes_.data(), bytes_.data() + bytes_.size());
    }

private:
    std::string bytes_;
};

TEST(PreviousProjectFile, ReportsOpenAndSeekFailures) {
    ScopedLogCapture capture;
    archi_pb::Project read;
    const std::string missing = (std::filesystem::path(testing::TempDir()) / "no-such-project.vmr").string();
    EXPECT_FALSE(PreviousProjectFile::read(missing, &read));
    EXPECT_TRUE(capture.contains(kLogError, "Can't parse project \"" + missing + "\", open error."));

    // The content is a valid project, so the refusal can only come from the stream.
    UnseekableBuffer buffer(fixture(minimalProject()));
    std::istream pipe(&buffer);
    EXPECT_FALSE(PreviousProjectFile::read(pipe, "pipe", &read));
    EXPECT_TRUE(capture.contains(kLogError, "Can't parse project \"pipe\", seek error."));
}

} // namespace
