// Packages and previous-generation files whose size is the attack: a few
// kilobytes that would take minutes and gigabytes to open. Each ends quickly,
// within a bounded memory, with a clear refusal, or (for names repeated a
// million times) mended with one line of log. The houses the benchmarks open
// stay far below every cap.
#include <malloc.h>
#include <time.h>
#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Architecture/Loading/ArchitectureValidation.h"
#include "Core/Application/Tests/ProjectLoadingTestSupport.h"
#include "Core/Application/Tests/ProtobufWireWriter.h"
#include "Core/Projects/ParseBudget.h"
#include "Core/Projects/PreviousProjectFile.h"
#include "Core/Projects/V2ProjectImporter.h"
#include "Core/Scene/SceneManager.h"
#include "Core/Tests/Support/GridHouse.h"
#include "Platform/CrashReporter.h"

namespace application_test {
namespace {

// Optimised builds carry the time limit; debug and sanitizer builds get more
// room. The limit is on the processor time the read takes, which other programs on a
// busy machine do not stretch as they stretch the wall clock.
#ifdef NDEBUG
constexpr auto kQuick = std::chrono::seconds(5);
#else
constexpr auto kQuick = std::chrono::seconds(60);
#endif

// The processor time this process has used so far, all its threads together.
std::chrono::nanoseconds processorTime() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// The address sanitizer keeps freed memory in quarantine: resident sizes mean
// nothing there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMeasuresMemory = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kMeasuresMemory = false;
#else
constexpr bool kMeasuresMemory = true;
#endif
#else
constexpr bool kMeasuresMemory = true;
#endif
constexpr long kMemoryLimitKiB = 300 * 1024;

// The process's peak resident size in KiB; -1 when unknown.
long peakResidentKiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return -1;
}

// Starts a new peak at the current resident size; false where the kernel does
// not allow it.
bool resetPeakResident() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

std::uint64_t sizeOf(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

// ---- The hostile inputs ----

void appendChunk(std::string& png, const char* type, const std::string& data) {
    for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>((data.size() >> shift) & 0xff);
    const std::string body = type + data;
    png += body;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>((crc >> shift) & 0xff);
}

// A black RGB picture of side × side pixels, whole and decodable: its rows are
// deflated as they are made, so the test never holds them.
std::string blankPng(int side) {
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    for (int i = 0; i < 2; ++i)
        for (int shift = 24; shift >= 0; shift -= 8) header += static_cast<char>((side >> shift) & 0xff);
    header += std::string("\x08\x02\x00\x00\x00",
                          5); // 8 bits, RGB, deflate, no filter, no interlace
    appendChunk(png, "IHDR", header);

    z_stream stream{};
    // Runs of one byte only: as small as the best compression makes a blank
    // picture, in a fraction of its time.
    deflateInit2(&stream, 9, Z_DEFLATED, 15, 8, Z_RLE);
    const std::string row(1 + 3 * static_cast<std::size_t>(side), '\0');
    std::string compressed;
    char out[1 << 16];
    for (int y = 0; y <= side; ++y) {
        const bool last = y == side;
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(row.data()));
        stream.avail_in = last ? 0 : static_cast<uInt>(row.size());
        do {
            stream.next_out = reinterpret_cast<Bytef*>(out);
            stream.avail_out = sizeof out;
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            compressed.append(out, sizeof out - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    appendChunk(png, "IDAT", compressed);
    appendChunk(png, "IEND", "");
    return png;
}

// An old project of two control points and `walls` walls from the first to the
// second.
archi_pb::Project wallsBetweenTwoPoints(int walls) {
    archi_pb::Project old;
    old.mutable_camera_2d()->mutable_position()->set_x(0.0f);
    old.mutable_camera_2d()->mutable_position()->set_y(0.0f);
    old.mutable_camera_2d()->set_zoom(1.0f);
    old.mutable_camera_3d();
    for (int i = 0; i < 2; ++i) {
        archi_pb::CtrlPoint* point = old.add_ctrl_points();
        point->set_id(i);
        point->mutable_point()->set_x(4.0f * static_cast<float>(i));
        point->mutable_point()->set_y(0.0f);
    }
    for (int i = 0; i < walls; ++i) {
        archi_pb::Wall* wall = old.add_walls();
        wall->set_id(i);
        wall->set_start_point(0);
        wall->set_end_point(1);
    }
    return old;
}

// The way from a scene to its first storey.
std::vector<wire::Step> toFirstStorey(const proto::core::SceneManager& scene) {
    const proto::core::ArchitectureSiteManager& manager = scene.architecture_site_manager();
    const proto::core::ArchitectureSite& site = manager.architecture_sites(0);
    return {{&scene, proto::core::SceneManager::kArchitectureSiteManagerFieldNumber},
            {&manager, proto::core::ArchitectureSiteManager::kArchitectureSitesFieldNumber},
            {&site, proto::core::ArchitectureSite::kArchitectureFieldNumber},
            {&site.architecture(), proto::arch::Architecture::kStoreysFieldNumber}};
}

// The bytes of an old project of two control points and `walls` walls from the
// first to the second: those of wallsBetweenTwoPoints(walls).
std::string wallsBetweenTwoPointsBytes(int walls) {
    static_assert(archi_pb::Project::kWallsFieldNumber == 1, "the walls come first");
    const wire::Around project = wire::around(wallsBetweenTwoPoints(0), archi_pb::Project::kWallsFieldNumber);
    archi_pb::Wall from0To1;
    from0To1.set_id(0);
    from0To1.set_start_point(0);
    from0To1.set_end_point(1);
    // A wall: its id (a varint), then its points.
    const wire::Around wall = wire::around(from0To1, archi_pb::Wall::kIdFieldNumber);
    std::string id;
    std::string bytes = project.before;
    for (int i = 0; i < walls; ++i) {
        id.clear();
        wire::appendVarint(id, archi_pb::Wall::kIdFieldNumber << 3);
        wire::appendVarint(id, static_cast<std::uint64_t>(i));
        wire::appendHead(bytes, archi_pb::Project::kWallsFieldNumber,
                         wall.before.size() + id.size() + wall.after.size());
        bytes += wall.before;
        bytes += id;
        bytes += wall.after;
    }
    return bytes + project.after;
}

// The old file: a little-endian length, then the message.
void writeOldFile(const std::string& path, const std::string& message) {
    std::string framed(4, '\0');
    for (int i = 0; i < 4; ++i) framed[i] = static_cast<char>((message.size() >> (8 * i)) & 0xff);
    std::ofstream(path, std::ios::binary) << framed << message;
}

class HostileSizes;

// One hostile input: how it is made (not measured), what it is given to, and
// what tells that it was refused or mended.
struct HostileInput {
    const char* id; // the test's name
    std::function<void(HostileSizes&)> prepare;
    enum class Reader { kOpenPackage, kImportOldFile } reader;
    bool succeeds;
    const char* level; // of the line that tells what happened
    std::string line;
    bool popup; // whether the loading error pop-up is shown
    std::function<void(HostileSizes&)> after = nullptr;
};

void PrintTo(const HostileInput& input, std::ostream* out) {
    *out << input.id;
}

class HostileSizes : public ProjectLoading, public ::testing::WithParamInterface<HostileInput> {
public:
    void SetUp() override {
        ProjectLoading::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        oldFile = projects->getProjectsPath() + "/old.vmr";
        oldPackage = projects->getProjectsPath() + "/Old.vmra";
        projects->registerProject(oldPackage, std::make_unique<core::Project>());
        oldRecord = projects->getProjectByPath(oldPackage);
        ASSERT_NE(oldRecord, nullptr);
        buildWall({{0.0f, 0.0f}, {4.0f, 0.0f}, {4.0f, 3.0f}});
        savePackage();
        std::string bytes;
        ASSERT_TRUE(FileHelper::readFileFromArchive(package(), "project.proto", bytes, false));
        ASSERT_TRUE(scene.ParseFromString(bytes));
    }

    static proto::arch::Storey& storeyOf(proto::core::SceneManager& edited) {
        return *edited.mutable_architecture_site_manager()
                    ->mutable_architecture_sites(0)
                    ->mutable_architecture()
                    ->mutable_storeys(0);
    }
    // The saved scene with `walls` free walls of two nodes in place of its own,
    // each a copy of the saved wall's first node.
    std::string freeWalls(int walls) const {
        using proto::arch::Node;
        using proto::arch::Storey;
        static_assert(Node::kPositionFieldNumber == Node::kSuperFieldNumber + 1, "no field between them");
        static_assert(Storey::kNodeListsFieldNumber == Storey::kNodesFieldNumber + 1,
                      "no field between them");
        proto::core::SceneManager edited = scene;
        Storey& storey = storeyOf(edited);
        const Node node = storey.nodes(0);
        storey.clear_nodes();
        storey.clear_node_lists();
        storey.clear_control_points();

        // A node: its element (renamed), its position (moved), then the rest of
        // the copied node.
        const std::string nodeBefore = wire::around(node, Node::kSuperFieldNumber).before;
        const std::string nodeAfter = wire::around(node, Node::kPositionFieldNumber).after;
        const wire::Around element = wire::around(node.super(), proto::arch::Element::kSuperFieldNumber);
        proto::arch::Identifier identifier = node.super().super();
        proto::math::Vector2f position = node.position();
        const auto appendNode = [&](std::string& out, std::uint32_t id, float x, float y) {
            identifier.mutable_id()->set_value(id);
            const std::string identifierBytes = identifier.SerializePartialAsString();
            position.set_x(x);
            position.set_y(y);
            const std::string positionBytes = position.SerializePartialAsString();
            const std::size_t elementSize =
                element.before.size() +
                wire::fieldSize(proto::arch::Element::kSuperFieldNumber, identifierBytes.size()) +
                element.after.size();
            wire::appendHead(out, Storey::kNodesFieldNumber,
                             nodeBefore.size() + wire::fieldSize(Node::kSuperFieldNumber, elementSize) +
                                 wire::fieldSize(Node::kPositionFieldNumber, positionBytes.size()) +
                                 nodeAfter.size());
            out += nodeBefore;
            wire::appendHead(out, Node::kSuperFieldNumber, elementSize);
            out += element.before;
            wire::appendField(out, proto::arch::Element::kSuperFieldNumber, identifierBytes);
            out += element.after;
            wire::appendField(out, Node::kPositionFieldNumber, positionBytes);
            out += nodeAfter;
        };

        std::string nodes;
        appendNode(nodes, 0, 0.0f, 0.0f);
        nodes.reserve(2 * static_cast<std::size_t>(walls) * (nodes.size() + 4));
        nodes.clear();
        std::string lists;
        proto::arch::NodeList list;
        list.set_closed(false);
        std::uint32_t next = 2;
        for (int i = 0; i < walls; ++i) {
            list.mutable_super()->mutable_super()->mutable_id()->set_value(next++);
            list.clear_node_ids();
            for (int end = 0; end < 2; ++end) {
                appendNode(nodes, next, static_cast<float>(4 * end), static_cast<float>(i) * 0.5f);
                list.add_node_ids()->set_value(next++);
            }
            wire::appendField(lists, Storey::kNodeListsFieldNumber, list.SerializePartialAsString());
        }
        return wire::nested(toFirstStorey(edited),
                            {wire::around(storey, Storey::kNodesFieldNumber).before, nodes, lists,
                             wire::around(storey, Storey::kNodeListsFieldNumber).after});
    }
    // The saved scene with the first node of its wall named `times` more times
    // after the names its wall already holds.
    std::string firstNodeNamedAgain(int times) const {
        using proto::arch::NodeList;
        const proto::arch::Storey& storey =
            scene.architecture_site_manager().architecture_sites(0).architecture().storeys(0);
        const NodeList& list = storey.node_lists(0);
        const std::string first = list.node_ids(0).SerializePartialAsString();
        std::string names;
        for (int i = 0; i < times; ++i) wire::appendField(names, NodeList::kNodeIdsFieldNumber, first);
        std::vector<wire::Step> path = toFirstStorey(scene);
        path.push_back({&storey, proto::arch::Storey::kNodeListsFieldNumber});
        // The new names go after those the list holds, before its later fields.
        const wire::Around parts = wire::around(list, NodeList::kNodeIdsFieldNumber, list.node_ids_size());
        return wire::nested(path, {parts.before, names, parts.after});
    }
    // The most free walls of two nodes a scene may hold within the count of its
    // parse.
    int wallsWithinTheCount() const {
        const auto count = [&](int walls) {
            return core::ParseBudget::count(freeWalls(walls), proto::core::SceneManager::descriptor(),
                                            core::SceneManager::kMaxStoredElements)
                .elements;
        };
        const std::size_t perWall = count(2) - count(1);
        return static_cast<int>((core::SceneManager::kMaxStoredElements - (count(1) - perWall)) / perWall);
    }
    // The saved scene with `points` control points holding nothing in place of
    // its walls.
    std::string controlPoints(int points) const {
        proto::core::SceneManager edited = scene;
        proto::arch::Storey& storey = storeyOf(edited);
        storey.clear_nodes();
        storey.clear_node_lists();
        storey.clear_control_points();
        for (int i = 0; i < points; ++i)
            storey.add_control_points()->mutable_super()->mutable_super()->mutable_id()->set_value(
                static_cast<std::uint32_t>(i + 2));
        return edited.SerializeAsString();
    }
    // Stored, not deflated: deflating takes the test longer than the read it
    // measures, and some hostile scenes deflate past the archive's ratio limit
    // and would be refused unread.
    void storeScene(const std::string& bytes) {
        ASSERT_TRUE(FileHelper::writeFileInArchive(package(), "project.proto", bytes, false, false));
    }
    // The saved scene with a picture of side × side pixels as the texture of a
    // material.
    void writePicture(int side) {
        writeEntry("wood.png", blankPng(side));
        writeEntry("Materials/wood.mat", materialBytes("wood", {"wood.png"}));
        EXPECT_LT(sizeOf(package()), 8u * 1024) << "the whole package";
    }
    bool hasPackageEntry(const std::string& name) const { return hasEntry(name); }
    void writeOld(const std::string& old) { writeOldFile(oldFile, old); }

    bool read(HostileInput::Reader reader) {
        app->isLoadingProject = false;
        if (reader == HostileInput::Reader::kImportOldFile)
            return core::ArchitectureSiteManager::readOldProject(oldFile, oldRecord);
        return app->loadProject(*project);
    }
    // Whether a console line since `from` is at `level` and holds `part`.
    bool said(std::size_t from, const char* level, const std::string& part) const {
        for (std::size_t i = from; i < facade->consoleLines.size(); ++i) {
            const std::string& line = facade->consoleLines[i];
            if (line.rfind(std::string(level) + " - ", 0) == 0 && line.find(part) != std::string::npos)
                return true;
        }
        return false;
    }

    proto::core::SceneManager scene; // the saved scene of a wall of three nodes
    std::string oldFile;
    std::string oldPackage;
    core::Project* oldRecord = nullptr;
};

// Each input is read in its own test, so that a process runs one of them alone.
// The test records the read's wall time ("seconds"), its processor time
// ("processor_seconds") and the growth of the resident size from its start to its
// end ("grown_kib").
TEST_P(HostileSizes, EndsQuicklyAndSmallWithAClearOutcome) {
    const HostileInput& input = GetParam();
    const std::string crashReports = facade->getCrashReporter()->path();
    input.prepare(*this);
    ASSERT_FALSE(HasFatalFailure());
    // What the preparation freed goes back to the system, so that the peak below
    // counts only what the read itself takes.
    malloc_trim(0);
    const std::size_t eventsBefore = facade->events.size();
    const std::size_t linesBefore = facade->consoleLines.size();
    const std::uint64_t reportsBefore = sizeOf(crashReports);
    const bool measured = kMeasuresMemory && resetPeakResident();
    const long peakBefore = peakResidentKiB();
    const auto start = std::chrono::steady_clock::now();
    const std::chrono::nanoseconds processorBefore = processorTime();

    EXPECT_EQ(read(input.reader), input.succeeds);

    const std::chrono::nanoseconds processor = processorTime() - processorBefore;
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const long grownKiB = peakResidentKiB() - peakBefore;
    EXPECT_LT(processor, kQuick);
    if (measured) {
        EXPECT_LT(grownKiB, kMemoryLimitKiB);
    }
    RecordProperty("seconds", std::to_string(std::chrono::duration<double>(elapsed).count()));
    RecordProperty("processor_seconds", std::to_string(std::chrono::duration<double>(processor).count()));
    RecordProperty("grown_kib", std::to_string(grownKiB));
    if (!input.line.empty()) {
        EXPECT_TRUE(said(linesBefore, input.level, input.line)) << input.level << " " << input.line;
    }
    const Lines popups = linesOf(eventsSince(eventsBefore), "popup ");
    if (input.popup) {
        EXPECT_EQ(popups, Lines{"popup TEXT_ERROR / LOADING_PROJECT_ERROR"});
    } else {
        EXPECT_TRUE(popups.empty());
    }
    // Every WARNING and ERROR reaches the crash reporter twice: a few lines at
    // most.
    EXPECT_LT(sizeOf(crashReports) - reportsBefore, 64u * 1024);
    // A refused conversion writes nothing.
    if (input.reader == HostileInput::Reader::kImportOldFile && !input.succeeds) {
        EXPECT_FALSE(FileHelper::fileExistInArchive(oldPackage, "project.proto"));
    }
    if (input.after) input.after(*this);
}

using Reader = HostileInput::Reader;

const HostileInput kOldFiles[] = {
    {"ThreeThousandWallsBetweenTwoPoints",
     [](HostileSizes& t) { t.writeOld(wallsBetweenTwoPointsBytes(3000)); }, Reader::kImportOldFile, false,
     "ERROR", "holds 3000 nodes, more than the 64 wall ends one point may hold", false},
    {"ThirtyThousandWallsBetweenTwoPoints",
     [](HostileSizes& t) { t.writeOld(wallsBetweenTwoPointsBytes(30000)); }, Reader::kImportOldFile, false,
     "ERROR", "holds 30000 nodes, more than the 64 wall ends one point may hold", false},
    // 10 MB: parsed, then refused before it is converted.
    {"AMillionWalls", [](HostileSizes& t) { t.writeOld(wallsBetweenTwoPointsBytes(1000000)); },
     Reader::kImportOldFile, false, "ERROR",
     "it holds 1000002 elements, more than the 100000 a project may hold", false},
    {"TwoMillionWallsRefusedUnparsed",
     [](HostileSizes& t) { t.writeOld(wallsBetweenTwoPointsBytes(2000000)); }, Reader::kImportOldFile, false,
     "ERROR", "\", more than 1048576 elements error.", false},
};
INSTANTIATE_TEST_SUITE_P(OldFiles, HostileSizes, ::testing::ValuesIn(kOldFiles),
                         [](const ::testing::TestParamInfo<HostileInput>& info) { return info.param.id; });

const HostileInput kPackages[] = {
    {"ANodeNamedAMillionTimes", [](HostileSizes& t) { t.storeScene(t.firstNodeNamedAgain(1000000)); },
     Reader::kOpenPackage, true, "WARNING", "1000000 names of nodes named twice", false},
    // Counted before it is parsed.
    {"HundredFiftyThousandWalls", [](HostileSizes& t) { t.storeScene(t.freeWalls(150000)); },
     Reader::kOpenPackage, false, "ERROR", "Can't open project: its scene holds more than 1048576 elements.",
     true},
    // Counted before it is parsed, though it holds no more elements than a
    // storey may.
    {"FortyThousandWalls", [](HostileSizes& t) { t.storeScene(t.freeWalls(40000)); }, Reader::kOpenPackage,
     false, "ERROR", "Can't open project: its scene holds more than 1048576 elements.", true},
    // Parsed, then refused by the model before anything is built.
    {"AStoreyOfTooManyElements", [](HostileSizes& t) { t.storeScene(t.controlPoints(110000)); },
     Reader::kOpenPackage, false, "ERROR",
     "storey 1 holds 110000 elements, more than the 100000 a storey may hold", true},
    // The largest scene of free walls the count lets through still opens within
    // the limits.
    {"AsManyWallsAsTheCountAdmits",
     [](HostileSizes& t) { t.storeScene(t.freeWalls(t.wallsWithinTheCount())); }, Reader::kOpenPackage, true,
     "", "", false},
    // The picture stays as it was, for a later version that may convert it.
    {"APictureOf8192Squared", [](HostileSizes& t) { t.writePicture(8192); }, Reader::kOpenPackage, true,
     "ERROR",
     "Legacy image \"wood.png\" is not converted: 8192 x 8192 pixels, more "
     "than the 16777216",
     false, [](HostileSizes& t) { EXPECT_TRUE(t.hasPackageEntry("wood.png")); }},
    // The largest picture converted still converts within the limits.
    {"APictureAtTheCap", [](HostileSizes& t) { t.writePicture(4096); }, Reader::kOpenPackage, true, "", "",
     false,
     [](HostileSizes& t) {
         // Taken away only once its WebP is written.
         EXPECT_FALSE(t.hasPackageEntry("wood.png"));
     }},
};
INSTANTIATE_TEST_SUITE_P(Packages, HostileSizes, ::testing::ValuesIn(kPackages),
                         [](const ::testing::TestParamInfo<HostileInput>& info) { return info.param.id; });

// ---- The benchmarks' houses ----

// The previous generation's grid house of the conversion benchmark: n × n cells
// of 4 m on `levels` levels side by side, every cell a room of its four walls
// (shared with its neighbours) with a door in its south wall and a table in its
// middle.
archi_pb::Project oldGridHouse(int n, int levels) {
    constexpr float kCell = 4.0f;
    archi_pb::Project project = wallsBetweenTwoPoints(0);
    project.clear_ctrl_points();
    for (int level = 0; level < levels; ++level) {
        const float originX = static_cast<float>(level) * kCell * static_cast<float>(n + 2);
        const int firstPoint = project.ctrl_points_size();
        const auto point = [&](int i, int j) { return firstPoint + j * (n + 1) + i; };
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i) {
                archi_pb::CtrlPoint* p = project.add_ctrl_points();
                p->set_id(project.ctrl_points_size() - 1);
                p->mutable_point()->set_x(originX + kCell * static_cast<float>(i));
                p->mutable_point()->set_y(kCell * static_cast<float>(j));
            }
        std::map<std::pair<int, int>, int> wallOf;
        const auto wall = [&](int a, int b) {
            archi_pb::Wall* w = project.add_walls();
            w->set_id(project.walls_size() - 1);
            w->set_start_point(a);
            w->set_end_point(b);
            wallOf[{a, b}] = w->id();
            return w;
        };
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i < n; ++i) {
                archi_pb::Wall* w = wall(point(i, j), point(i + 1, j));
                if (j == n) continue;
                archi_pb::JoineryWork* door = w->add_joinery_works();
                door->set_database_id("porte_001");
                door->mutable_position()->set_x(originX + kCell * (static_cast<float>(i) + 0.5f));
                door->mutable_position()->set_y(kCell * static_cast<float>(j));
            }
        for (int i = 0; i <= n; ++i)
            for (int j = 0; j < n; ++j) wall(point(i, j), point(i, j + 1));
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                archi_pb::Room* room = project.add_rooms();
                room->set_id(project.rooms_size() - 1);
                room->add_walls(wallOf.at({point(i, j), point(i + 1, j)}));
                room->add_walls(wallOf.at({point(i + 1, j), point(i + 1, j + 1)}));
                room->add_walls(wallOf.at({point(i, j + 1), point(i + 1, j + 1)}));
                room->add_walls(wallOf.at({point(i, j), point(i, j + 1)}));
                archi_pb::Furniture* table = project.add_furnitures();
                table->set_id(project.furnitures_size() - 1);
                table->set_database_id("table_manger_001");
                table->mutable_position()->set_x(originX + kCell * (static_cast<float>(i) + 0.5f));
                table->mutable_position()->set_y(kCell * (static_cast<float>(j) + 0.5f));
                table->set_rotation(0.0f);
            }
    }
    return project;
}

// Its elements, and the most nodes one of its control points holds.
std::pair<std::size_t, std::size_t> sizesOf(const proto::arch::Storey& storey) {
    std::size_t elements = 0;
    for (int size :
         {storey.nodes_size(), storey.node_lists_size(), storey.control_points_size(), storey.wires_size(),
          storey.comments_size(), storey.rooms_size(), storey.plans_size(), storey.objects_size()})
        elements += static_cast<std::size_t>(size);
    std::size_t mostAtAPoint = 0;
    for (const proto::arch::ControlPoint& point : storey.control_points())
        mostAtAPoint = std::max(mostAtAPoint, static_cast<std::size_t>(point.node_ids_size()));
    return {elements, mostAtAPoint};
}

// The largest grid house the benchmarks open (5,580 walls on three levels),
// saved by this version and converted from the previous generation, sits well
// below every cap: an eighth of what the old file's reader counts, a quarter of
// what the scene's reader counts and of the elements a storey may hold, an
// eighth of the wall ends a point may hold.
TEST(BenchmarkHouses, StayWellBelowTheCaps) {
    using arch::ArchitectureValidation;
    velmora_test::GridHouse house(30, 3);
    ASSERT_EQ(house.walls, 5580u);
    proto::core::SceneManager stored;
    house.architecture.save(
        stored.mutable_architecture_site_manager()->add_architecture_sites()->mutable_architecture());

    const archi_pb::Project old = oldGridHouse(30, 3);
    ASSERT_EQ(old.walls_size(), 5580);
    EXPECT_EQ(V2ProjectImporter::refusal(old), "");
    // What the readers of the files count before they parse them.
    const core::ParseBudget::Count oldCount = core::ParseBudget::count(
        old.SerializeAsString(), archi_pb::Project::descriptor(), core::PreviousProjectFile::kMaxElements);
    EXPECT_LE(oldCount.elements * 8, core::PreviousProjectFile::kMaxElements) << oldCount.elements;
    const core::ParseBudget::Count sceneCount =
        core::ParseBudget::count(stored.SerializePartialAsString(), proto::core::SceneManager::descriptor(),
                                 core::SceneManager::kMaxStoredElements);
    EXPECT_LE(sceneCount.elements * 4, core::SceneManager::kMaxStoredElements) << sceneCount.elements;
    RecordProperty("old_parse_count", std::to_string(oldCount.elements));
    RecordProperty("scene_parse_count", std::to_string(sceneCount.elements));
    proto::core::SceneManager converted;
    V2ProjectImporter::convert(old, converted);

    for (const proto::core::SceneManager* scene : {&stored, &converted}) {
        SCOPED_TRACE(scene == &stored ? "saved" : "converted");
        const proto::arch::Architecture& building =
            scene->architecture_site_manager().architecture_sites(0).architecture();
        const auto [elements, mostAtAPoint] = sizesOf(building.storeys(0));
        EXPECT_LE(elements * 4, ArchitectureValidation::kMaxStoreyElements) << elements;
        EXPECT_LE(mostAtAPoint * 8, ArchitectureValidation::kMaxNodesPerControlPoint) << mostAtAPoint;
        RecordProperty(std::string(scene == &stored ? "saved" : "converted") + "_storey_elements",
                       std::to_string(elements));
        RecordProperty(std::string(scene == &stored ? "saved" : "converted") + "_most_at_a_point",
                       std::to_string(mostAtAPoint));
        platform::ScopedLogCapture quiet;
        EXPECT_FALSE(ArchitectureValidation(building).refused());
    }
}

} // namespace
} // namespace application_test
