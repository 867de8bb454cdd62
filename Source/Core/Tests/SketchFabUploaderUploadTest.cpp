// The upload to the online 3D-model service, end to end against a server of our own on
// 127.0.0.1 through the libcurl managers: the export (a fixed OBJ and material file), the
// package with its textures, the downloads, the form, the answers and the clean-up.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Core/Export/ModelServiceReply.h"
#include "Core/Export/ModelServiceSettings.h"
#include "Core/Tests/SketchFabUploaderTestSupport.h"
#include "Platform/FileHelper.h"
#include "Platform/ImageFile.h"
#include "Platform/Linux/NetworkManagerCurl.h"
#include "Platform/LogCapture.h"
#include "Platform/Logger.h"
#include "Platform/Tests/NetworkManagerTestSupport.h"
#include "Platform/Tests/PlatformTestSupport.h"
#include "Platform/Tests/RequestsInFlight.h"

namespace {

using utilities::ModelServiceSettings;
using utilities::SketchFabUploader;
using velmora_test::LoopbackHttpServer;
using Request = LoopbackHttpServer::Request;
using namespace std::chrono_literals;

// Runs uploads from uploadCurrentProjectToSketchfab to the upload callback, then checks the name,
// settings and reply helpers on their own. UploadRig gives an uploader real curl managers,
// settings for a loopback server, a project and a fixed export. The server's handler runs on its
// own thread under the rig's mutex, while replies reach the uploader through the main-thread
// queue, which moves on when a test pumps it. A test therefore sets up the project, textures and
// answer, starts the upload, calls waitForEnd, and only then reads requests, archive and callback
// results.
constexpr char kToken[] = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";
// Must equal the boundary the uploader writes: expectedForm rebuilds the whole body with it, and
// the content-type header is compared against it too.
constexpr char kBoundary[] = "733AAD2A-11D5-4C42-B96C-90F9B8ED8F71";
// The part after the first slash is appended to the printable textures address, which the rig sets
// to the server's root. The 5.4 segment has the form versionFolder returns, as it does for 5.4.1.
constexpr char kGlassPath[] = "/5.4/Database/PrintableTextures/glass.png";

// The usemtl names match the two blocks of the rig's default material file. This text must come
// back unchanged as export.obj in the archive.
const std::string kObj = "mtllib export.mtl\no Floor\nv 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 0 1\n"
                         "usemtl Oak\nf 1/1 2/2 3/3\nusemtl Glass\nf 1/1 2/2 3/3\n";

// An image of the given size encoded in the format ("png", "jpg", "webp").
std::string encodedImage(int width, int height, const char* format) {
    // Three bytes per pixel and no padding between rows: 6 by 4 pixels take 72 bytes with a stride
    // of 18.
    std::vector<uint8_t> pixels(size_t(width) * height * 3);
    // The cast wraps modulo 256, so i = 7 gives 259 and is stored as 3. The pattern varies from
    // byte to byte yet is the same on every run.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 37);
    const platform::PixelSource source{pixels.data(), width, height, width * 3, platform::ImageLayout::kRGB};
    std::vector<uint8_t> out;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so do
    // not compile in a function that returns one.
    EXPECT_TRUE(
        platform::ImageFile::encodeImage(source, {width, height, 0.0f, std::nullopt}, format, 90, out));
    return {out.begin(), out.end()};
}

struct ImageSize {
    int width = 0;
    int height = 0;
    // Lets EXPECT_EQ compare the optional from decodedSize with a plain size; an empty optional
    // equals no size, so a failed decode cannot pass as 0 by 0.
    bool operator==(const ImageSize&) const = default;
};

// Decodes from the bytes in memory, with no path given, and keeps only the width and height that
// loadImage reports.
std::optional<ImageSize> decodedSize(const std::string& bytes) {
    ImageSize size;
    int alpha = 0;
    if (!platform::ImageFile::loadImage("", bytes, size.width, size.height, alpha, false))
        return std::nullopt;
    return size;
}

// The form as the service receives it, built here from its definition.
std::string expectedForm(const std::string& name, const std::string& fileName, const std::string& archive) {
    // A vector keeps the fields in the order they are sent; since the body is compared as one
    // string, a changed order would fail the tests.
    const std::vector<std::pair<std::string, std::string>> fields{
        {"name", name},          {"description", "Velmora 3D"}, {"tags", "\"Velmora 3D\""}, {"private", "0"},
        {"license", "by-nc-sa"}, {"isPublished", "1"},          {"isInspectable", "1"}};
    std::string body;
    // Each part starts with its own line break, the first one included, so the body begins with
    // CRLF before the first boundary. The semicolon after the quoted name belongs to the expected
    // bytes.
    for (const auto& [field, value] : fields)
        body += std::string("\r\n--") + kBoundary + "\r\nContent-Disposition: form-data; name=\"" + field +
                "\";\r\n\r\n" + value;
    // The file part comes last. Its content type sits inside the Content-Disposition line and its
    // file name has no quotes, so a semicolon or line break in that name would end it early;
    // archiveFileName replaces both.
    body += std::string("\r\n--") + kBoundary +
            "\r\nContent-Disposition: form-data; name=\"modelFile\"; Content-Type=application/octet-stream; "
            "filename=" +
            fileName + ";\r\n\r\n" + archive;
    // The two dashes after the boundary mark the end of a multipart body.
    return body + "\r\n--" + kBoundary + "--\r\n";
}

// Every entry of an archive, by name.
std::map<std::string, std::string> archiveEntries(const std::string& bytes, const std::string& scratch) {
    // The reader opens a path, not bytes in memory, so the received archive goes to a scratch file
    // first.
    velmora_test::writeFile(scratch, bytes);
    std::map<std::string, std::string> entries;
    platform::FileHelper::ArchiveReader reader;
    // An archive that does not open gives an empty map, so a later at() throws and a comparison of
    // the names fails.
    if (!reader.open(scratch, true)) return entries;
    for (const std::string& name : reader.names()) reader.read(name, entries[name], true);
    return entries;
}

// The uploader on the Linux facade, talking to a loopback server that serves the
// printable textures listed in `served` (404 otherwise) and answers the model POST with
// `answer` (nothing keeps the connection waiting). The POST's handler copies the archive
// left in the work folder, before the answer triggers the clean-up. The uploader's
// requests are counted, so that a test knows when nothing more can come.
class UploadRig {
public:
    UploadRig() {
        environment.isolated.env.set("VELMORA_DATA_PATH", environment.isolated.root / "data");
        environment.isolated.env.set("VELMORA_TEMP_PATH", environment.isolated.root / "tmp");
        environment.facade = std::make_unique<velmora_test::RecordingFacade>();
    }
    // Runs after each test's own checks, so the search of the log and the facade's console lines
    // also covers uploads that failed or were refused.
    ~UploadRig() {
        // Whatever the run, the token is in no log line.
        for (const platform::LogEntry& entry : log.entries)
            EXPECT_EQ(entry.text.find(kToken), std::string::npos) << entry.text;
        for (const std::string& line : environment.facade->consoleLines)
            EXPECT_EQ(line.find(kToken), std::string::npos) << line;
        // The uploader goes while the server is still there. The server is then reset by hand
        // because its handler uses mutex, served, answer and zipPath, which are declared after it
        // and would otherwise be destroyed before it.
        environment.uploader.reset();
        server.reset();
    }

    void startServer() {
        server = std::make_unique<LoopbackHttpServer>(
            [this](const Request& request) -> std::optional<std::string> {
                // Held for the whole handler, because the test's thread reads archiveAtPost and
                // writes zipPath under the same mutex.
                std::lock_guard<std::mutex> lock(mutex);
                if (request.method == "GET") {
                    // Called with the mutex held, so the hook must not call archive() or
                    // makeUploader, which lock it again; a std::mutex is not recursive.
                    if (onDownload) onDownload();
                    // The target must match a key exactly, including the leading slash, as in
                    // kGlassPath.
                    const auto found = served.find(request.target);
                    return found == served.end() ? LoopbackHttpServer::response(404, "Not Found", "")
                                                 : LoopbackHttpServer::response(200, "OK", found->second);
                }
                // Reached for any method other than GET. The bytes are copied before the answer is
                // returned, because that answer makes the uploader delete the file.
                archiveAtPost = velmora_test::readFile(zipPath);
                return answer;
            });
        ASSERT_TRUE(server->running());
    }

    // The uploader, configured for the server (or `apiBase` when given).
    SketchFabUploader& makeUploader(std::optional<std::string> apiBase = std::nullopt,
                                    std::chrono::milliseconds totalTimeout = 20s) {
        // The settings below need the server's address, so it has to run first; a server already
        // started by the test is kept.
        if (!server) startServer();
        platform::NetworkManagerCurlOptions options;
        // Loopback needs no outside connection, so the uploads do not depend on the state of the
        // machine's network.
        options.hasNetwork = [] { return true; };
        options.totalTimeout = totalTimeout;
        auto& queue = environment.facade->getMainThreadQueue();
        // No texture table is written. The uploader arrives with the offline manager, which is
        // replaced below before anything is sent.
        SketchFabUploader& made = environment.makeUploader(nullptr);
        {
            // The server's thread may already be running and reads zipPath in its handler, so the
            // write takes the mutex.
            std::lock_guard<std::mutex> lock(mutex);
            zipPath = made.zipPath;
        }
        // Both managers report to the same inFlight counter, so settle waits for texture downloads
        // as well as for the model upload.
        made.networkManager = inFlight.track(std::make_unique<platform::NetworkManagerCurl>(queue, options));
        made.downloadManager.networkManager =
            inFlight.track(std::make_unique<platform::NetworkManagerCurl>(queue, options));
        // Only a missing apiBase falls back to the loopback server. An empty string is a value of
        // its own and stands for a service that is not configured.
        made.settings =
            ModelServiceSettings::make(apiBase.value_or(server->url("")), kToken, server->url("/"));
        // Reads the member at the time of the call, so a test can set or change project after the
        // uploader is made.
        made.currentProject = [this] { return project; };
        // Stands in for the scene export: it writes both files the later steps need, reads mtl
        // only when called, and counts its runs so that a test can tell a refused upload from one
        // that got further.
        made.exportScene = [this](const std::string& objPath) {
            ++exports;
            velmora_test::writeFile(objPath, kObj);
            velmora_test::writeFile(uploader().mtlPath, mtl);
            return true;
        };
        // Results are appended, not overwritten, so a callback that ran twice would show as two
        // entries.
        made.setUploadCallback(
            [this](const std::string& uid, const std::string& uri) { ends.emplace_back(uid, uri); });
        return made;
    }
    SketchFabUploader& uploader() { return *environment.uploader; }

    // A project package holding the given entries.
    std::string makePackage(const std::string& fileName, const std::map<std::string, std::string>& entries) {
        const std::string path = environment.isolated.root / "projects" / std::filesystem::path(fileName);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // Each call adds one entry to the same archive file; with an empty map no package file
        // comes into being.
        for (const auto& [name, bytes] : entries)
            EXPECT_TRUE(platform::FileHelper::writeFileInArchive(path, name, bytes, true, true));
        return path;
    }

    // Pumps the main-thread queue until the callback has run, then until nothing more can
    // come (no request under way, nothing on the queue), so that a second call would be
    // seen.
    bool waitForEnd() {
        const bool ended = velmora_test::pumpUntil(environment.facade->getMainThreadQueue(),
                                                   [this] { return !ends.empty(); });
        // settle stands first so that it runs even when the callback never came; with the operands
        // swapped, a false value would skip it and leave requests under way.
        return settle() && ended;
    }
    // Pumps the main-thread queue until nothing more can come.
    bool settle() {
        const bool idle = velmora_test::pumpUntilIdle(environment.facade->getMainThreadQueue(), inFlight);
        // Reports the failure without ending the test, while the return value lets waitForEnd fail
        // its caller's ASSERT.
        EXPECT_TRUE(idle) << "still busy";
        return idle;
    }

    // Needs a server, so makeUploader or startServer must have run before.
    std::vector<Request> requests() const { return server->requests(); }
    std::string archive() {
        // Returns a copy made under the lock, which stays valid however the server's thread goes
        // on.
        std::lock_guard<std::mutex> lock(mutex);
        return archiveAtPost;
    }
    std::map<std::string, std::string> archiveAtPostEntries() {
        return archiveEntries(archive(), environment.isolated.root / "received.zip");
    }
    // Covers the files of one upload only. The textures folder is left out because its contents
    // are meant to outlive the upload.
    bool exportFilesGone() {
        return !std::filesystem::exists(uploader().objPath) && !std::filesystem::exists(uploader().mtlPath) &&
               !std::filesystem::exists(uploader().zipPath);
    }

    // Declared first, so it is built before the facade and uploader and destroyed after them, and
    // catches what both log at either end of their lives.
    platform::ScopedLogCapture log;
    velmora_test::RequestsInFlight inFlight;
    sketchfab_test::UploaderEnvironment environment;
    std::unique_ptr<LoopbackHttpServer> server;
    std::mutex mutex;
    std::map<std::string, std::string> served; // target → body
    std::optional<std::string> answer =
        LoopbackHttpServer::response(201, "Created", R"({"uid":"u1","uri":"https://models.example/u1"})");
    std::function<void()> onDownload; // runs on the server's thread before a download is answered
    std::string archiveAtPost;
    std::string zipPath; // read by the server's thread
    // Two textures are needed for an upload: each must come from the textures folder, the
    // project's package or a download.
    std::string mtl =
        sketchfab_test::materialFile({{"Oak", "0.8 0.6 0.4", "oak.jpg"}, {"Glass", "1 1 1", "glass.png"}});
    // Name and package path. An empty optional means that no project is open; an empty or missing
    // path means that no package can supply textures.
    std::optional<SketchFabUploader::UploadProject> project;
    int exports = 0;
    std::vector<std::pair<std::string, std::string>> ends;
};

// Each texture takes a different way in: oak.jpg is found in the package as a WebP, glass.png must
// be downloaded. That is why exactly one GET precedes the POST.
TEST(SketchFabUploaderUpload, PacksThePackageAndDownloadedTexturesAndPostsTheFormByteForByte) {
    UploadRig rig;
    rig.served[kGlassPath] = encodedImage(2, 2, "png");
    rig.project = {"My House",
                   rig.makePackage("My House.vmra", {{"Textures/oak.webp", encodedImage(6, 4, "webp")}})};
    SketchFabUploader& uploader = rig.makeUploader();

    ASSERT_TRUE(uploader.uploadCurrentProjectToSketchfab());
    ASSERT_TRUE(rig.waitForEnd());

    const std::vector<Request> requests = rig.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method + " " + requests[0].target, std::string("GET ") + kGlassPath);
    const Request& post = requests[1];
    EXPECT_EQ(post.method + " " + post.target, "POST /v3/models");
    EXPECT_EQ(post.headers.at("authorization"), std::string("Token ") + kToken);
    EXPECT_EQ(post.headers.at("content-type"), std::string("multipart/form-data; boundary=") + kBoundary);
    ASSERT_FALSE(rig.archive().empty());
    // The archive's bytes come from the handler's copy, so this fixes every byte around them and
    // shows that the file was sent unaltered.
    EXPECT_EQ(post.body, expectedForm("My House", "My House.zip", rig.archive()));

    const std::map<std::string, std::string> entries = rig.archiveAtPostEntries();
    std::vector<std::string> names;
    for (const auto& entry : entries) names.push_back(entry.first);
    // The map iterates in name order, which gives the sorted list; comparing the whole list also
    // shows that nothing else was packed.
    EXPECT_EQ(names, (std::vector<std::string>{"export.mtl", "export.obj", "glass.png", "oak.jpg"}));
    EXPECT_EQ(entries.at("export.obj"), kObj);
    // The prepared material file refers to the PNG a second time, as the opacity map.
    EXPECT_NE(entries.at("export.mtl").find("map_d glass.png"), std::string::npos);
    EXPECT_EQ(entries.at("glass.png"), rig.served[kGlassPath]);
    // The package's WebP, re-encoded as a JPEG at its own size.
    ASSERT_GE(entries.at("oak.jpg").size(), 3u);
    // JPEG data starts with these three bytes, so the entry was really converted and does not
    // merely carry a .jpg name.
    EXPECT_EQ(entries.at("oak.jpg").substr(0, 3), "\xFF\xD8\xFF");
    EXPECT_EQ(decodedSize(entries.at("oak.jpg")), (ImageSize{6, 4}));

    EXPECT_EQ(rig.ends,
              (std::vector<std::pair<std::string, std::string>>{{"u1", "https://models.example/u1"}}));
    EXPECT_TRUE(rig.exportFilesGone());
    // The downloaded texture stays for the next upload; the package's does not go there.
    EXPECT_TRUE(std::filesystem::exists(uploader.texturesFolder + "glass.png"));
    EXPECT_FALSE(std::filesystem::exists(uploader.texturesFolder + "oak.jpg"));
    // The logged size is that of the archive alone, without the form around it.
    EXPECT_TRUE(rig.log.contains(platform::kLogInfo, "Uploading model to sketchFab : " +
                                                         std::to_string(rig.archive().size()) + " bytes"));
}

TEST(SketchFabUploaderUpload, SendsAtOnceWhenEveryTextureIsInTheTexturesFolder) {
    UploadRig rig;
    // The package does not exist, so the textures can come from the textures folder only.
    rig.project = {"Cabin", rig.environment.isolated.root / "missing.vmra"};
    SketchFabUploader& uploader = rig.makeUploader();
    const std::string oak = encodedImage(3, 3, "jpg");
    const std::string glass = encodedImage(3, 3, "png");
    // Written after makeUploader, because the folder's path is known only from the uploader.
    velmora_test::writeFile(uploader.texturesFolder + "oak.jpg", oak);
    velmora_test::writeFile(uploader.texturesFolder + "glass.png", glass);

    ASSERT_TRUE(uploader.uploadCurrentProjectToSketchfab());
    ASSERT_TRUE(rig.waitForEnd());
    const std::vector<Request> requests = rig.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    const std::map<std::string, std::string> entries = rig.archiveAtPostEntries();
    // A file from the textures folder is packed byte for byte, unlike a package image, which is
    // decoded and encoded again.
    EXPECT_EQ(entries.at("oak.jpg"), oak);
    EXPECT_EQ(entries.at("glass.png"), glass);
    EXPECT_EQ(rig.ends.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(uploader.texturesFolder + "oak.jpg"));
    EXPECT_TRUE(std::filesystem::exists(uploader.texturesFolder + "glass.png"));
}

TEST(SketchFabUploaderUpload, SendsWithoutATextureWhoseDownloadFails) {
    UploadRig rig; // glass.png is not served: 404
    // Three outcomes in one run: oak.jpg is converted from the package, glass.png is asked for and
    // answered with 404, and bad.jpg is found in the package but cannot be decoded.
    rig.mtl = sketchfab_test::materialFile(
        {{"Oak", "0.8 0.6 0.4", "oak.jpg"}, {"Glass", "1 1 1", "glass.png"}, {"Bad", "1 1 1", "bad.jpg"}});
    rig.project = {"My House", rig.makePackage("p.vmra", {{"Plans/oak.png", encodedImage(5, 2, "png")},
                                                          {"Textures/bad.webp", "not an image"}})};
    SketchFabUploader& uploader = rig.makeUploader();

    ASSERT_TRUE(uploader.uploadCurrentProjectToSketchfab());
    ASSERT_TRUE(rig.waitForEnd());
    // One GET for glass.png and the POST. The undecodable bad.jpg is not asked for from the
    // server, since the package had an entry for it.
    ASSERT_EQ(rig.requests().size(), 2u);
    const std::map<std::string, std::string> entries = rig.archiveAtPostEntries();
    EXPECT_EQ(entries.count("glass.png"), 0u);
    // A package image that does not decode is left out too.
    EXPECT_EQ(entries.count("bad.jpg"), 0u);
    EXPECT_TRUE(rig.log.contains(platform::kLogInfo, "Error loading image 'bad.jpg' "));
    // Found under "Plans/" as the ".png" candidate; its own name asks for a JPEG.
    ASSERT_EQ(entries.count("oak.jpg"), 1u);
    EXPECT_EQ(decodedSize(entries.at("oak.jpg")), (ImageSize{5, 2}));
    EXPECT_EQ(rig.ends,
              (std::vector<std::pair<std::string, std::string>>{{"u1", "https://models.example/u1"}}));
    // The 404 must leave no file behind, because the next upload would pack whatever lies in the
    // folder under that name.
    EXPECT_FALSE(std::filesystem::exists(uploader.texturesFolder + "glass.png"));
}

TEST(SketchFabUploaderUpload, EveryAnswerEndsInOneCallbackAndACleanWorkFolder) {
    struct Case {
        const char* label;
        std::optional<std::string> answer;
        bool refusedPort;
        std::pair<std::string, std::string> expected;
        std::string logLine; // at INFO unless empty; "json error" at ERROR
    };
    // The body decides the result, not the status: the 500 carries readable JSON without the keys
    // and is logged as a result, while the 200 with unreadable text is logged as an error. Both
    // end in a pair of empty strings, as do the two cases without a reply.
    const std::vector<Case> cases{
        {"model made",
         LoopbackHttpServer::response(201, "Created", R"({"uid":"u1","uri":"https://m.example/u1"})"),
         false,
         {"u1", "https://m.example/u1"},
         "Result ( 201 ) : '{\"uid\":\"u1\",\"uri\":\"https://m.example/u1\"}'"},
        {"not json", LoopbackHttpServer::response(200, "OK", "not json"), false, {"", ""}, "json error"},
        {"error without the keys",
         LoopbackHttpServer::response(500, "Internal Server Error", R"({"detail":"x"})"),
         false,
         {"", ""},
         "Result ( 500 ) : '{\"detail\":\"x\"}'"},
        {"refused port",
         std::nullopt,
         true,
         {"", ""},
         "projectUploadedToSketchfabError - Code 2 / Error : 'OtherError' "},
        {"never answers",
         std::nullopt,
         false,
         {"", ""},
         "projectUploadedToSketchfabError - Code 2 / Error : 'OtherError' "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new rig for each case, so that callbacks, log lines and files of one case cannot
        // satisfy the checks of the next.
        UploadRig rig;
        rig.answer = c.answer;
        rig.project = {"House", rig.environment.isolated.root / "none.vmra"};
        velmora_test::RefusingPort refusing;
        const std::optional<std::string> api =
            c.refusedPort ? std::optional<std::string>(refusing.url("")) : std::nullopt;
        // The upload that is never answered is given up sooner: its wait is the case's time.
        const bool neverAnswered = !c.answer && !c.refusedPort;
        SketchFabUploader& uploader = rig.makeUploader(api, neverAnswered ? 100ms : 1500ms);
        // Files in the textures folder are packed without being decoded, so three letters will do
        // for an image, and no download precedes the POST.
        velmora_test::writeFile(uploader.texturesFolder + "oak.jpg", "oak");
        velmora_test::writeFile(uploader.texturesFolder + "glass.png", "glass");

        ASSERT_TRUE(uploader.uploadCurrentProjectToSketchfab());
        ASSERT_TRUE(rig.waitForEnd());
        // Comparing the whole list checks the values and that the callback ran exactly once.
        EXPECT_EQ(rig.ends, (std::vector<std::pair<std::string, std::string>>{c.expected}));
        const int level = c.logLine == "json error" ? platform::kLogError : platform::kLogInfo;
        EXPECT_TRUE(rig.log.contains(level, c.logLine));
        EXPECT_TRUE(rig.exportFilesGone());
        EXPECT_TRUE(std::filesystem::exists(uploader.texturesFolder + "oak.jpg"));
        EXPECT_TRUE(std::filesystem::exists(uploader.texturesFolder + "glass.png"));
    }
}

TEST(SketchFabUploaderUpload, WithoutAnOpenProjectOrAServiceNothingIsExportedOrSent) {
    struct Case {
        const char* label;
        bool withProject;
        std::string apiBase;
        std::string error;
    };
    // In apiBase an empty text keeps the rig's own server and a dash stands for an empty address.
    // The first case thus has a working service, so only the missing project can stop it.
    const std::vector<Case> cases{
        {"no open project", false, "", "No open project to upload to the model service"},
        {"no service address", true, "-", "model service not configured"},
        {"plain http to another host", true, "http://models.example",
         "model service address refused: https is required (plain http only on a loopback host)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        UploadRig rig;
        if (c.withProject) rig.project = {"House", ""};
        std::optional<std::string> api;
        if (c.apiBase == "-")
            api = "";
        else if (!c.apiBase.empty())
            api = c.apiBase;
        SketchFabUploader& uploader = rig.makeUploader(api);

        EXPECT_FALSE(uploader.uploadCurrentProjectToSketchfab());
        EXPECT_TRUE(rig.log.contains(platform::kLogError, c.error));
        // The second step must refuse as well when called directly after the first one did.
        EXPECT_FALSE(uploader.startSketchfabUploadRequest());
        // Gives a request sent by mistake the time to arrive before the counts are checked.
        rig.settle();
        // The refusal comes before the scene is exported, so no work files are written for an
        // upload that cannot be sent.
        EXPECT_EQ(rig.exports, 0);
        EXPECT_TRUE(rig.requests().empty());
        EXPECT_TRUE(rig.ends.empty());
    }
}

TEST(SketchFabUploaderUpload, AProjectOpenedDuringTheDownloadsDoesNotLendItsNameOrTextures) {
    UploadRig rig;
    rig.served[kGlassPath] = encodedImage(2, 2, "png");
    // Both packages hold an entry of the same name but of different size, 6 by 4 here and 3 by 3
    // in the second, so the decoded size tells which package was read.
    const std::string first =
        rig.makePackage("first.vmra", {{"Textures/oak.webp", encodedImage(6, 4, "webp")}});
    const std::string second =
        rig.makePackage("second.vmra", {{"Textures/oak.webp", encodedImage(3, 3, "webp")}});
    rig.project = {"First", first};
    SketchFabUploader& uploader = rig.makeUploader();

    ASSERT_TRUE(uploader.uploadCurrentProjectToSketchfab());
    // The download's reply waits on the main-thread queue until waitForEnd pumps it, so the
    // project has changed before the form is built.
    rig.project = {"Second", second}; // opened while the download runs
    ASSERT_TRUE(rig.waitForEnd());

    const std::vector<Request> requests = rig.requests();
    ASSERT_EQ(requests.size(), 2u);
    // Name, file name and package are those held when the upload started, not those of the project
    // open when it is sent.
    EXPECT_EQ(requests[1].body, expectedForm("First", "First.zip", rig.archive()));
    EXPECT_EQ(decodedSize(rig.archiveAtPostEntries().at("oak.jpg")), (ImageSize{6, 4}));
}

TEST(SketchFabUploaderUpload, AnArchiveUnreadableAfterTheDownloadsEndsInTheFailureAnswerOnce) {
    UploadRig rig;
    rig.served[kGlassPath] = encodedImage(2, 2, "png");
    // Without a package path neither texture is at hand, so both are downloaded; oak.jpg is not
    // served and gets a 404.
    rig.project = {"House", ""};
    SketchFabUploader& uploader = rig.makeUploader();
    // While the download runs, a folder takes the archive's place.
    rig.onDownload = [&uploader] {
        // Runs on the server's thread, once for each download. The first run removes the archive
        // file; the second removes the folder made before, which works because it is empty, and
        // makes it again.
        std::filesystem::remove(uploader.zipPath);
        std::filesystem::create_directories(uploader.zipPath);
    };

    ASSERT_TRUE(uploader.uploadCurrentProjectToSketchfab());
    ASSERT_TRUE(rig.waitForEnd());
    // The failure arises after uploadCurrentProjectToSketchfab has already returned true, so the
    // callback is the one place where the caller learns of it.
    EXPECT_EQ(rig.ends, (std::vector<std::pair<std::string, std::string>>{{"", ""}}));
    EXPECT_TRUE(rig.log.contains(platform::kLogError, "Can't load " + uploader.zipPath));
    // The two downloads (oak.jpg is in no package either), and no request.
    for (const Request& request : rig.requests()) EXPECT_EQ(request.method, "GET");
}

TEST(SketchFabUploaderUpload, TextureNamesThatWouldLeaveTheFolderAreSkipped) {
    UploadRig rig;
    rig.project = {"House", ""};
    // The first name climbs out of the textures folder and the second goes into a subfolder; both
    // are skipped, since only plain file names are taken.
    rig.mtl = sketchfab_test::materialFile(
        {{"A", "1 1 1", "../escape.jpg"}, {"B", "1 1 1", "sub/inner.jpg"}, {"C", "1 1 1", "oak.jpg"}});
    SketchFabUploader& uploader = rig.makeUploader();
    velmora_test::writeFile(uploader.texturesFolder + "oak.jpg", "oak");
    // Files are put exactly where both names lead: up from Textures/ is the work folder. The names
    // are therefore skipped for their form, not because nothing was found.
    velmora_test::writeFile(uploader.workFolder + "escape.jpg", "outside");
    velmora_test::writeFile(uploader.texturesFolder + "sub/inner.jpg", "inner");

    ASSERT_TRUE(uploader.uploadCurrentProjectToSketchfab());
    ASSERT_TRUE(rig.waitForEnd());
    ASSERT_EQ(rig.requests().size(), 1u); // no download was asked for
    std::vector<std::string> names;
    for (const auto& entry : rig.archiveAtPostEntries()) names.push_back(entry.first);
    EXPECT_EQ(names, (std::vector<std::string>{"export.mtl", "export.obj", "oak.jpg"}));
    // One error line for each skipped name; oak.jpg adds none.
    EXPECT_EQ(rig.log.at(platform::kLogError).size(), 2u);
}

TEST(SketchFabUploaderUpload, TheReplyOfADestroyedUploaderIsDropped) {
    UploadRig rig;
    // The server never answers, so the request can end only by its time-out, after the uploader is
    // gone.
    rig.answer = std::nullopt;
    rig.project = {"House", ""};
    // The queue is not pumped before the uploader goes, so any time-out comes after it.
    SketchFabUploader& uploader = rig.makeUploader(std::nullopt, 100ms);
    // With both textures in place there is nothing to download, and the one request counted below
    // is the model upload itself.
    velmora_test::writeFile(uploader.texturesFolder + "oak.jpg", "oak");
    velmora_test::writeFile(uploader.texturesFolder + "glass.png", "glass");
    ASSERT_TRUE(uploader.uploadCurrentProjectToSketchfab());
    EXPECT_EQ(rig.inFlight.count(), 1) << "the upload is under way";
    rig.environment.uploader.reset();
    // Until the request has ended and its reply was dropped.
    EXPECT_TRUE(rig.settle());
    // The callback would add to ends; an empty list shows that the late reply did not reach it.
    EXPECT_TRUE(rig.ends.empty());
}

TEST(SketchFabUploaderUpload, NamesTheVersionFolderAndTheArchiveFile) {
    const std::vector<std::pair<std::string, std::string>> versions{
        {"5.4.1", "5.4"}, {"5.4", "5.4"}, {"6", "6"}, {"", ""}, {"5.4.1.7", "5.4"}};
    for (const auto& [name, folder] : versions)
        EXPECT_EQ(SketchFabUploader::versionFolder(name), folder) << name;

    // Quotes, semicolons, backslashes, carriage returns and line feeds become one underscore each,
    // so a CRLF gives two. Spaces and accented letters stay.
    const std::vector<std::pair<std::string, std::string>> files{{"My House", "My House.zip"},
                                                                 {"a\"b;c\\d", "a_b_c_d.zip"},
                                                                 {"line\r\nbreak", "line__break.zip"},
                                                                 {"Maison été", "Maison été.zip"}};
    for (const auto& [project, file] : files)
        EXPECT_EQ(SketchFabUploader::archiveFileName(project), file) << project;
}

TEST(SketchFabUploaderUpload, AnUnquotableProjectNameStaysWholeInTheNameField) {
    UploadRig rig;
    rig.project = {"A \"quoted\"; name\r\nwith\\breaks", ""};
    SketchFabUploader& uploader = rig.makeUploader();
    velmora_test::writeFile(uploader.texturesFolder + "oak.jpg", "oak");
    velmora_test::writeFile(uploader.texturesFolder + "glass.png", "glass");
    ASSERT_TRUE(uploader.uploadCurrentProjectToSketchfab());
    ASSERT_TRUE(rig.waitForEnd());
    ASSERT_EQ(rig.requests().size(), 1u);
    // The name field carries the project's name with its quotes and line break, because it stands
    // in the part's body. The file name stands in a header line and is replaced there: the quote
    // and semicolon after quoted give two underscores.
    EXPECT_EQ(rig.requests()[0].body,
              expectedForm(rig.project->name, "A _quoted__ name__with_breaks.zip", rig.archive()));
}

TEST(ModelServiceSettings, ReadsTheEnvironmentAndAcceptsHttpsOrALoopbackHost) {
    velmora_test::ScopedEnvironment env;
    // The two addresses differ in their last slash on purpose: the endpoint must not end up with a
    // double slash before v3, and the textures address, given without one, must gain it so that
    // paths can be appended.
    env.set(ModelServiceSettings::kApiUrlVariable, "https://api.models.example/");
    env.set(ModelServiceSettings::kTokenVariable, kToken);
    env.set(ModelServiceSettings::kPrintableTexturesVariable, "https://content.example/textures");
    const ModelServiceSettings settings = ModelServiceSettings::fromEnvironment();
    EXPECT_EQ(settings.modelEndpoint(), "https://api.models.example/v3/models");
    EXPECT_EQ(settings.token, kToken);
    EXPECT_EQ(settings.printableTexturesUrl, "https://content.example/textures/");

    // A variable that is not set reads as an empty address, which the upload treats as not
    // configured.
    env.clear(ModelServiceSettings::kApiUrlVariable);
    EXPECT_EQ(ModelServiceSettings::fromEnvironment().apiBaseUrl, "");

    const std::vector<std::pair<std::string, bool>> urls{{"https://api.example", true},
                                                         {"https://api.example:8443/x", true},
                                                         {"http://127.0.0.1:5000", true},
                                                         {"http://localhost/", true},
                                                         {"http://[::1]:80", true},
                                                         {"http://api.example", false},
                                                         {"http://127.0.0.1.evil.example", false},
                                                         {"http://user@127.0.0.1/", false},
                                                         {"https://", false},
                                                         {"ftp://127.0.0.1", false},
                                                         {"", false},
                                                         {"HTTPS://api.example", false}};
    for (const auto& [url, allowed] : urls)
        EXPECT_EQ(ModelServiceSettings::isAllowedBaseUrl(url), allowed) << url;
}

TEST(ModelServiceReply, ReadsTheTopLevelUidAndUri) {
    struct Case {
        std::string body;
        // An empty optional means that the body could not be read as JSON within the limits; a
        // pair of empty strings means that it was read but has no usable uid or uri at the top
        // level.
        std::optional<std::pair<std::string, std::string>> expected;
    };
    // Values that are not strings and keys nested deeper count as absent, and a key with a dot is
    // taken literally. For the depth limit, the outer object is one level and 63 arrays make 64.
    // For the size limit, the text around the uid takes 10 bytes, so a value of the maximum less
    // 10 fills the body exactly and a value of the maximum exceeds it.
    const std::vector<Case> cases{
        {R"({"uid":"u1","uri":"https://m.example/u1","extra":{"a":1}})", {{"u1", "https://m.example/u1"}}},
        {R"({"detail":"quota"})", {{"", ""}}},
        {R"({"uid":{"inner":"x"},"uri":["a"]})", {{"", ""}}},
        {R"({"model":{"uid":"deep"}})", {{"", ""}}},
        {R"([{"uid":"u1"}])", {{"", ""}}},
        {R"({"uid.x":"dotted","uid":"u2"})", {{"u2", ""}}},
        {"not json", std::nullopt},
        {"", std::nullopt},
        {R"({"uid":"u1")", std::nullopt},
        {std::string(100000, '[') + std::string(100000, ']'), std::nullopt},
        // 64 levels are read, 65 are not.
        {R"({"uid":"u3","d":)" + std::string(63, '[') + std::string(63, ']') + "}", {{"u3", ""}}},
        {R"({"uid":"u3","d":)" + std::string(64, '[') + std::string(64, ']') + "}", std::nullopt},
        {"{\"uid\":\"" + std::string(utilities::kMaxModelServiceReplyBytes, 'x') + "\"}", std::nullopt},
        // Exactly the largest body read.
        {"{\"uid\":\"" + std::string(utilities::kMaxModelServiceReplyBytes - 10, 'y') + "\"}",
         {{std::string(utilities::kMaxModelServiceReplyBytes - 10, 'y'), ""}}},
    };
    for (const Case& c : cases) {
        // Some bodies are as long as the size limit, so only their start goes into a failure
        // message.
        SCOPED_TRACE(c.body.substr(0, 60));
        const std::optional<utilities::ModelServiceReply> reply = utilities::readModelServiceReply(c.body);
        // Stops here on a mismatch, so that expected is known to hold a pair when it is
        // dereferenced below.
        ASSERT_EQ(reply.has_value(), c.expected.has_value());
        if (reply) {
            EXPECT_EQ(std::make_pair(reply->uid, reply->uri), *c.expected);
        }
    }
}

} // namespace
