// The loader's sharing calls against the stand-in service: what each request carries,
// the forms as the server reads them, large bodies sent from a private file that is
// always removed, the judging of each answer (a refused upload or an error page is no
// success), and the download's cap.
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "GUI/CommunityClient/MultipartForm.h"
#include "GUI/CommunityClient/NetworkErrorHandling.h"
#include "GUI/CommunityClient/ReplyHandling.h"
#include "GUI/CommunityClient/SpooledBody.h"
#include "Platform/Image.h"
#include "Platform/ImageDecoder.h"
#include "ProjectSharingFixture.h"

namespace community::testing {
namespace {

using Answer = FakeCommunityServer::Answer;
using Json = nlohmann::json;

// Makes a picture whose red grows to the right and whose green grows downwards, so it has real
// content to encode. A size of zero runs no loop and so never divides by zero.
platform::Image gradient(int width, int height) {
    platform::Image image(width, height, platform::ImageLayout::kRGB, platform::Image::kZeroed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Three bytes per pixel, counted from the start of the row the image gives, so nothing
            // here assumes how rows follow each other in memory.
            uint8_t* pixel = image.row(y) + x * 3;
            // The result stays below 255 because x is less than the width: at width 120 the last
            // column gives 119 * 255 / 120 = 252.
            pixel[0] = static_cast<uint8_t>(x * 255 / width);
            pixel[1] = static_cast<uint8_t>(y * 255 / height);
            pixel[2] = 90;
        }
    return image;
}

// Adds nothing to the fixture and only gives these tests their suite name.
class ProjectSharing : public ProjectSharingFixture {};

// Looks only at the request that went out. The outcome of each call is ignored, so images and
// projects that were never added, such as 31 and 42, can serve as targets.
TEST_F(ProjectSharing, EachCallSendsItsMethodRouteAndHeaders) {
    const int64_t project = sharing_.addProject(member_);
    const std::string id = std::to_string(project);
    struct Case {
        std::string method;
        std::string target;
        std::string contentType; // "multipart" for the form with its boundary
        std::string accept;      // "" for none
        std::function<void(Outcome&)> call;
    };
    // The calls in the table capture this picture and the bytes by reference, so both must be
    // declared before the table and outlive the loop.
    const platform::Image picture = gradient(8, 6);
    const std::string bytes = "PK\x03\x04";
    const std::vector<Case> cases = {
        {"GET", "/api/user/project/pid", "application/json", "",
         [&](Outcome& o) { loader_.getNewProjectId(token_, projectRecorder(o)); }},
        {"GET", "/api/user/project/" + id, "application/json", "",
         [&](Outcome& o) { loader_.getUserProject(token_, project, projectRecorder(o)); }},
        {"PATCH", "/api/user/project/" + id, "application/merge-patch+json", "",
         [&](Outcome& o) { loader_.updateUserProject(token_, project, {}, marked(o)); }},
        {"PATCH", "/api/user/project/" + id, "application/merge-patch+json", "",
         [&](Outcome& o) { loader_.unpublishUserProject(token_, project, {}, marked(o)); }},
        {"POST", "/api/images/add", "multipart", "application/json",
         [&](Outcome& o) { loader_.addImage(token_, project, picture, imageRecorder(o)); }},
        {"GET", "/api/images/del/31", "application/json", "",
         [&](Outcome& o) { loader_.deleteImage(token_, "31", marked(o)); }},
        {"PATCH", "/api/user/image/31", "application/merge-patch+json", "",
         [&](Outcome& o) { loader_.setImagePosition(token_, "31", 2, marked(o)); }},
        {"POST", "/api/user/project/" + id + "/upload", "multipart", "application/json",
         [&](Outcome& o) { loader_.uploadProjectFile(token_, project, bytes, false, marked(o)); }},
        {"GET", "/api/projects/42/download/vmra", "application/json", "",
         [&](Outcome& o) {
             // The recorder keeps a reference to this string and may write to it after the lambda
             // has returned, so an ordinary local would be gone by then.
             static std::string ignored;
             loader_.downloadProject(42, token_, downloadRecorder(o, ignored));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method + " " + c.target);
        run(c.call);
        // A copy of the request, not const, because looking up a header with [] needs a map that
        // can be changed.
        FakeCommunityServer::Request seen = lastRequest();
        EXPECT_EQ(seen.method, c.method);
        EXPECT_EQ(seen.target, c.target);
        EXPECT_EQ(seen.headers["authorization"], "Bearer " + token_);
        const std::string type = seen.headers["content-type"];
        if (c.contentType == "multipart") {
            // The boundary differs from form to form, so only the fixed start of the header is
            // compared. Searching backwards from position 0 finds a match only at the very
            // beginning.
            EXPECT_EQ(type.rfind("multipart/form-data; boundary=", 0), 0u) << type;
            EXPECT_EQ(seen.parts.size(), 2u);
        } else {
            EXPECT_EQ(type, c.contentType);
        }
        // A header that was not sent is turned into an empty text, to match the table's way of
        // saying there is none.
        EXPECT_EQ(seen.headers.count("accept") ? seen.headers["accept"] : std::string(), c.accept);
    }
    // Checked after the loop, so it covers the log of all the calls above.
    EXPECT_FALSE(logMentions(token_)) << "tokens never reach the log";
}

TEST_F(ProjectSharing, AScreenshotGoesOutAsTheIdThenAJpegOfTheSourceSize) {
    const int64_t project = sharing_.addProject(member_);
    EXPECT_EQ(
        run([&](Outcome& o) { loader_.addImage(token_, project, gradient(120, 80), imageRecorder(o)); }),
        "yes | - | 5000");

    FakeCommunityServer::Request seen = lastRequest();
    // Cuts off the fixed start of the header, and what remains is the boundary that must also
    // appear in the body, preceded by two dashes.
    const std::string boundary =
        seen.headers["content-type"].substr(std::string("multipart/form-data; boundary=").size());
    EXPECT_FALSE(boundary.empty());
    EXPECT_NE(seen.body.find("--" + boundary + "\r\n"), std::string::npos);
    ASSERT_EQ(seen.parts.size(), 2u);
    // The parts are checked by position, so the project id must come before the picture. It is a
    // plain text part, with neither a file name nor a type of its own.
    EXPECT_EQ(seen.parts[0].name, "id");
    EXPECT_EQ(seen.parts[0].data, std::to_string(project));
    EXPECT_TRUE(seen.parts[0].attributes.empty());
    EXPECT_EQ(seen.parts[0].contentType, "");
    EXPECT_EQ(seen.parts[1].name, "file");
    EXPECT_EQ(seen.parts[1].attributes.at("filename"), "file.jpg");
    EXPECT_EQ(seen.parts[1].contentType, "image/jpg");
    const std::string& jpeg = seen.parts[1].data;
    // Decoding proves that the part really holds a picture. Only the size is compared, since JPEG
    // is lossy and the pixels need not come back exactly.
    const platform::Image decoded =
        platform::ImageDecoder::decodeRGBA(reinterpret_cast<const uint8_t*>(jpeg.data()), jpeg.size());
    EXPECT_EQ(decoded.width(), 120);
    EXPECT_EQ(decoded.height(), 80);
    // Asks the service itself, so the upload is known to have been filed under this project and
    // not merely answered.
    EXPECT_EQ(sharing_.screenshotsOf(project), std::vector<int64_t>{5000});
}

// The encoding comes before the request, so a picture without pixels ends the call with its own
// message and the number of requests stays as it was. Project 3 need not exist for that.
TEST_F(ProjectSharing, APictureThatCannotBeEncodedSendsNothing) {
    const size_t before = server_.requests().size();
    EXPECT_EQ(run([&](Outcome& o) { loader_.addImage(token_, 3, platform::Image(), imageRecorder(o)); }),
              "no | The image could not be encoded as JPEG. | none");
    EXPECT_EQ(server_.requests().size(), before);
}

TEST_F(ProjectSharing, APackageGoesOutUnchangedUnderItsFileName) {
    struct Case {
        bool vr;
        const char* fileName;
    };
    // The flag alone picks the file name. The same kind of bytes is sent in both rounds.
    for (const Case c : {Case{false, "project.vmra"}, Case{true, "project.vmravr"}}) {
        SCOPED_TRACE(c.fileName);
        // A new project for each round, so the package found below cannot be one left over from
        // the round before.
        const int64_t project = sharing_.addProject(member_);
        // The first byte is zero, so code that treated the package as a C string would lose all of
        // it.
        const std::string bytes = package(4096);
        EXPECT_EQ(
            run([&](Outcome& o) { loader_.uploadProjectFile(token_, project, bytes, c.vr, marked(o)); }),
            "yes | -");
        FakeCommunityServer::Request seen = lastRequest();
        ASSERT_EQ(seen.parts.size(), 2u);
        EXPECT_EQ(seen.parts[0].name, "id");
        EXPECT_EQ(seen.parts[0].data, std::to_string(project));
        EXPECT_EQ(seen.parts[1].name, "file");
        EXPECT_EQ(seen.parts[1].attributes.at("filename"), c.fileName);
        EXPECT_EQ(seen.parts[1].contentType, "") << "the package part carries no type";
        EXPECT_EQ(sharing_.packageOf(project), bytes);
        // The service marks the project as having a package under "vmra" for both file names.
        EXPECT_EQ(Json::parse(*sharing_.projectJson(project))["vmra"], 1);
    }
}

// Below ten million bytes the form is built in memory; from there on it goes out from a
// private file, which is gone once the call completed.
TEST_F(ProjectSharing, LargePackagesGoOutFromAPrivateFileThatIsThenRemoved) {
    struct Case {
        size_t size;
        bool fromFile;
    };
    // One size on each side of the limit: 9,000,000 bytes stay in memory even with the form around
    // them, and 12,000,000 go through a file.
    for (const Case c : {Case{9'000'000, false}, Case{12'000'000, true}}) {
        SCOPED_TRACE(c.size);
        // The note of sent bodies lasts for the whole test, so it is emptied to leave just this
        // round's request in it.
        sent_->clear();
        const int64_t project = sharing_.addProject(member_);
        const std::string bytes = package(c.size);
        EXPECT_EQ(
            run([&](Outcome& o) { loader_.uploadProjectFile(token_, project, bytes, false, marked(o)); }),
            "yes | -");
        ASSERT_EQ(sent_->size(), 1u);
        EXPECT_EQ(sent_->front().fromFile, c.fromFile);
        // The body is larger than the package because it also holds the id part, the part headers
        // and the boundaries.
        EXPECT_GT(sent_->front().size, c.size);
        if (c.fromFile) {
            // Readable and writable by the owner alone. The mode was noted when the manager took
            // the file, as there is nothing left to look at once the call has completed.
            EXPECT_EQ(sent_->front().mode, 0600u);
        }
        // Compared inside EXPECT_TRUE so that a mismatch does not print millions of bytes into the
        // test output.
        EXPECT_TRUE(sharing_.packageOf(project) == bytes) << "the bytes arrive unchanged";
        EXPECT_EQ(filesInTransfers(), 0u);
    }
    // Looked at after the loop, because it is the second round that needs the folder for its file.
    // The check covers the rights of other users and says nothing about the group's.
    std::error_code ec;
    const auto folderMode = std::filesystem::status(transfers(), ec).permissions();
    EXPECT_EQ(folderMode & std::filesystem::perms::others_all, std::filesystem::perms::none);
}

TEST_F(ProjectSharing, ALargeBodyFileIsRemovedWhenTheConnectionIsRefused) {
    RefusingAddress refusing;
    // Replaces the services set up by the fixture, so the same loader now talks to an address that
    // accepts no connection.
    installSharing(refusing.baseAddress());
    const std::string bytes = package(12'000'000);
    const std::string outcome =
        run([&](Outcome& o) { loader_.uploadProjectFile(token_, 5, bytes, false, marked(o)); });
    // Only the start is compared, since the rest is the transport's own wording.
    EXPECT_EQ(outcome.rfind("no | ", 0), 0u) << outcome;
    // The manager did receive one body from a file, so the empty folder below means that the file
    // was removed after the failure, not that it was never written.
    ASSERT_EQ(sent_->size(), 1u);
    EXPECT_TRUE(sent_->front().fromFile);
    EXPECT_EQ(filesInTransfers(), 0u);
}

TEST_F(ProjectSharing, APositionChangeSendsThePositionAlone) {
    const int64_t project = sharing_.addProject(member_);
    const platform::Image picture = gradient(4, 4);
    // Three uploads give the ids 5000, 5001 and 5002, in that order.
    for (int i = 0; i < 3; ++i)
        run([&](Outcome& o) { loader_.addImage(token_, project, picture, imageRecorder(o)); });
    ASSERT_EQ(sharing_.screenshotsOf(project), (std::vector<int64_t>{5000, 5001, 5002}));

    // Positions count from one: moving the last image to 1 puts it in front, and the other two
    // keep their order behind it. The image id travels in the route, so the body holds just the
    // position.
    EXPECT_EQ(run([&](Outcome& o) { loader_.setImagePosition(token_, "5002", 1, marked(o)); }), "yes | -");
    EXPECT_EQ(lastRequest().body, R"({"position":1})");
    EXPECT_EQ(sharing_.screenshotsOf(project), (std::vector<int64_t>{5002, 5000, 5001}));

    EXPECT_EQ(run([&](Outcome& o) { loader_.deleteImage(token_, "5000", marked(o)); }), "yes | -");
    EXPECT_EQ(sharing_.screenshotsOf(project), (std::vector<int64_t>{5002, 5001}));
}

TEST_F(ProjectSharing, WithdrawingSendsPublicZeroAndEverythingElseAsGiven) {
    const int64_t project = sharing_.addProject(member_);
    // The public flag is left out here, because the loop below sets it differently in each round.
    CommunityProjectUploadable::Arguments arguments;
    arguments.title = "Loft";
    arguments.description = "Two floors";
    arguments.surface = 88.5f;
    arguments.roomsNumber = 4;
    arguments.tags = std::vector<std::string>{"wood", "loft"};
    arguments.updateDate = CommunityDate::fromUnixSeconds(1700000000);
    // The record either asks for the project to be public or says nothing about it. Withdrawing
    // must send 0 in both cases, overriding the first and filling in the second.
    for (const std::optional<int64_t> isPublic : {std::optional<int64_t>(1), std::optional<int64_t>()}) {
        SCOPED_TRACE(isPublic ? "public 1" : "public absent");
        arguments.isPublic = isPublic;
        const CommunityProjectUploadable record(arguments);
        // Serves to get the body an ordinary update sends for the same record, as the yardstick
        // for the withdrawal.
        run([&](Outcome& o) { loader_.updateUserProject(token_, project, record, marked(o)); });
        // Has to be read before the next call, which becomes the last request in turn.
        Json updated = Json::parse(lastRequest().body);
        EXPECT_EQ(run([&](Outcome& o) { loader_.unpublishUserProject(token_, project, record, marked(o)); }),
                  "yes | -");
        Json withdrawn = Json::parse(lastRequest().body);
        EXPECT_EQ(withdrawn["public"], 0);
        // The 1700000000 seconds given above are this moment in UTC.
        EXPECT_EQ(withdrawn["dateupdate"], "2023-11-14T22:13:20Z") << "dates go out in the wire form";
        // With the flag taken out of both bodies, equality means the withdrawal changed nothing
        // else. Erasing a key that is absent does no harm, so this also holds for the round
        // without the flag.
        withdrawn.erase("public");
        updated.erase("public");
        EXPECT_EQ(withdrawn, updated);
        EXPECT_EQ(Json::parse(*sharing_.projectJson(project))["public"], 0);
    }
}

TEST_F(ProjectSharing, ADownloadArrivesWholeOnlyWithAStatusOf200) {
    const int64_t project = sharing_.addProject(member_);
    // Uploaded first, so that the service has a package to hand back for comparison.
    const std::string bytes = package(3'000'000);
    run([&](Outcome& o) { loader_.uploadProjectFile(token_, project, bytes, false, marked(o)); });

    std::string received;
    EXPECT_EQ(
        run([&](Outcome& o) { loader_.downloadProject(project, token_, downloadRecorder(o, received)); }),
        "yes | - | 3000000");
    EXPECT_TRUE(received == bytes);

    // The recorder writes to the string only when bytes arrive, so it must be emptied here for the
    // final check to tell whether a failed download delivered any.
    received.clear();
    EXPECT_EQ(
        run([&](Outcome& o) { loader_.downloadProject(project + 1, token_, downloadRecorder(o, received)); }),
        "no | Not found | none")
        << "an error page is never handed over as a package";
    // A status of 200 is not enough by itself: with an empty body there is no package, and the
    // call fails with the decoding message.
    server_.script("GET", "/api/projects/9/download/vmra", Answer::json(200, ""));
    EXPECT_EQ(run([&](Outcome& o) { loader_.downloadProject(9, token_, downloadRecorder(o, received)); }),
              "no | " + std::string(kDecodingDescription) + " | none");
    EXPECT_TRUE(received.empty());
}

TEST_F(ProjectSharing, ADownloadPastItsCapFailsWithoutBeingHeld) {
    // The cap is 4 MiB, or 4,194,304 bytes, while the scripted answer runs to 96 MiB.
    loader_.maxDownloadBytes = uint64_t(4) << 20;
    server_.script("GET", "/api/projects/8/download/vmra", Answer::oversized(uint64_t(96) << 20));
    // Tells whether the peak could be set back. Without that, the figure might still contain
    // memory used by earlier tests, so the measurement below is skipped.
    const bool peakReset = velmora_test::resetPeakResidentBytes();
    const uint64_t before = velmora_test::peakResidentBytes();
    std::string received;
    const std::string outcome =
        run([&](Outcome& o) { loader_.downloadProject(8, token_, downloadRecorder(o, received)); });
    EXPECT_EQ(outcome.rfind("no | ", 0), 0u) << outcome;
    // The last field of the recorded outcome is "none", so no part of the oversized answer was
    // handed over.
    EXPECT_EQ(outcome.substr(outcome.size() - 4), "none");
    if (peakReset && before > 0) {
        // 48 MiB is half the answer: well above what the cap allows, to leave room for other
        // memory in use, yet too little to hold the whole answer.
        EXPECT_LT(velmora_test::peakResidentBytes() - before, uint64_t(48) << 20) << "never held whole";
    }
}

// Only an answer the operation takes is a success: a refused upload or a missing image
// is reported with the service's own text, or the status.
TEST_F(ProjectSharing, RefusedChangesAreReportedAsFailures) {
    struct Case {
        const char* what;
        const char* method;
        const char* path;
        Answer answer;
        std::function<void(Outcome&)> call;
        std::string expected;
    };
    // Captured by reference in the table, so it must outlive the calls made from it.
    const std::string bytes = package(100);
    // The message in the answer is used when there is one, as with "Expired JWT Token". An empty
    // body, an empty object or a page of HTML falls back to the status. For a move, 204 without
    // content counts as a success.
    const std::vector<Case> cases = {
        {"a missing image", "GET", "/api/images/del/77", Answer::json(404, "{}"),
         [&](Outcome& o) { loader_.deleteImage(token_, "77", marked(o)); }, "no | HTTP status 404"},
        {"a package too large", "POST", "/api/user/project/5/upload", Answer::json(413, ""),
         [&](Outcome& o) { loader_.uploadProjectFile(token_, 5, bytes, false, marked(o)); },
         "no | HTTP status 413"},
        {"an expired token", "POST", "/api/user/project/5/upload",
         Answer::json(401, R"({"code":401,"message":"Expired JWT Token"})"),
         [&](Outcome& o) { loader_.uploadProjectFile(token_, 5, bytes, true, marked(o)); },
         "no | Expired JWT Token"},
        {"a failing service", "PATCH", "/api/user/image/4", Answer::json(500, "<html>"),
         [&](Outcome& o) { loader_.setImagePosition(token_, "4", 1, marked(o)); }, "no | HTTP status 500"},
        {"a move without content", "PATCH", "/api/user/image/4", Answer::json(204, ""),
         [&](Outcome& o) { loader_.setImagePosition(token_, "4", 1, marked(o)); }, "yes | -"},
        {"another member's project", "PATCH", "/api/user/project/5",
         Answer::json(403, R"({"code":403,"message":"Access denied."})"),
         [&](Outcome& o) { loader_.updateUserProject(token_, 5, {}, marked(o)); }, "no | Access denied."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Scripted right before its own call, because two rows use the same route with different
        // answers.
        server_.script(c.method, c.path, c.answer);
        EXPECT_EQ(run(c.call), c.expected);
    }
}

// Answers that the calls do not take complete once, with a failure, never silently.
TEST_F(ProjectSharing, AnswersNotTakenCompleteOnceWithAFailure) {
    struct Case {
        const char* what;
        const char* method;
        const char* path;
        Answer answer;
        std::function<void(Outcome&)> call;
        std::string expected;
    };
    const platform::Image picture = gradient(4, 4);
    const std::string decoding(kDecodingDescription);
    // The last two rows show that a picture upload needs more than a good status: an answer of 200
    // whose id is a text still fails, and as it holds no message the status is what gets reported.
    const std::vector<Case> cases = {
        {"a reserved id that is no project", "GET", "/api/user/project/pid", Answer::malformedJson(),
         [&](Outcome& o) { loader_.getNewProjectId(token_, projectRecorder(o)); },
         "none | badReply: " + decoding},
        {"no id reserved", "GET", "/api/user/project/pid", Answer::json(500, "{}"),
         [&](Outcome& o) { loader_.getNewProjectId(token_, projectRecorder(o)); },
         "none | badReply: HTTP status 500"},
        {"a project read refused", "GET", "/api/user/project/6", Answer::json(404, "{}"),
         [&](Outcome& o) { loader_.getUserProject(token_, 6, projectRecorder(o)); },
         "none | badReply: HTTP status 404"},
        {"an update refused", "PATCH", "/api/user/project/6", Answer::json(500, "{}"),
         [&](Outcome& o) { loader_.updateUserProject(token_, 6, {}, marked(o)); }, "no | HTTP status 500"},
        {"an image answer that is no image", "POST", "/api/images/add", Answer::json(200, R"({"id":"x"})"),
         [&](Outcome& o) { loader_.addImage(token_, 6, picture, imageRecorder(o)); },
         "no | HTTP status 200 | none"},
        {"an image refused", "POST", "/api/images/add",
         Answer::json(400, R"({"code":400,"message":"Bad file"})"),
         [&](Outcome& o) { loader_.addImage(token_, 6, picture, imageRecorder(o)); }, "no | Bad file | none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server_.script(c.method, c.path, c.answer);
        EXPECT_EQ(run(c.call), c.expected);
    }
}

TEST_F(ProjectSharing, AnUnreadableProjectIsACancelledRequestThatAsksForAnotherAccount) {
    // Valid JSON with a good status, but without the required id, so it is the reading of the
    // project that fails and not the request.
    server_.script("GET", "/api/user/project/12", Answer::json(200, R"({"title":"no id"})"));
    RequestError error;
    Outcome outcome;
    // Uses a callback of its own because the recorder keeps only a summary, and the checks below
    // need the error's kind and its text.
    loader_.getUserProject(token_, 12,
                           [&](std::optional<CommunityProject> project, std::optional<RequestError> e) {
                               outcome.received.push_back(project ? "project" : "none");
                               if (e) error = *e;
                           });
    // Runs the main-thread queue until the callback has come. The assertion also guards the call
    // to front() below, which needs at least one entry.
    ASSERT_TRUE(velmora_test::pumpUntil(queue_, [&] { return !outcome.received.empty(); }));
    EXPECT_EQ(outcome.received.front(), "none");
    EXPECT_EQ(error.kind, RequestError::Kind::cancelled);
    EXPECT_EQ(error.errorText(), "Request explicitly cancelled.");
    // The key is looked up from the error's text and not from its kind, so changing that text
    // would also change the message shown.
    EXPECT_EQ(networkErrorMessageKey(error.errorText()), "SHARING_MULTIPLE_ACCOUNT_ERROR");
    const std::vector<std::string> lines = clientLines();
    EXPECT_EQ(lines, (std::vector<std::string>{"statusCode: 200", "Parsing Project JSON failure"}));
}

// The whole share as the screens make it, then a read of what the service now holds.
TEST_F(ProjectSharing, AShareReservesDescribesAndFillsAProject) {
    // Filled by the callback below and kept as an optional, so that a failed reservation stops the
    // test before its id is used.
    std::optional<CommunityProject> reserved;
    Outcome outcome;
    loader_.getNewProjectId(token_,
                            [&](std::optional<CommunityProject> project, std::optional<RequestError>) {
                                reserved = project;
                                outcome.received.push_back("done");
                            });
    ASSERT_TRUE(velmora_test::pumpUntil(queue_, [&] { return !outcome.received.empty(); }));
    ASSERT_TRUE(reserved);
    // A reservation that reads well logs its status and nothing more, unlike the unreadable
    // project in the test above.
    EXPECT_EQ(clientLines(), std::vector<std::string>{"statusCode: 200"});
    // The remaining steps all use this id: the description, the picture and the package are added
    // to the one project that was reserved.
    const int64_t id = reserved->id;

    CommunityProjectUploadable::Arguments arguments;
    arguments.title = "Cabin";
    arguments.tags = std::vector<std::string>{"wood"};
    arguments.isPublic = 1;
    EXPECT_EQ(run([&](Outcome& o) {
                  loader_.updateUserProject(token_, id, CommunityProjectUploadable(arguments), marked(o));
              }),
              "yes | -");
    const platform::Image picture = gradient(16, 9);
    EXPECT_EQ(run([&](Outcome& o) { loader_.addImage(token_, id, picture, imageRecorder(o)); }),
              "yes | - | 5000");
    EXPECT_EQ(run([&](Outcome& o) { loader_.uploadProjectFile(token_, id, "zip", false, marked(o)); }),
              "yes | -");

    EXPECT_EQ(run([&](Outcome& o) { loader_.getUserProject(token_, id, projectRecorder(o)); }),
              std::to_string(id) + " | -");
    // Taken from the service directly, so the checks do not depend on how the client reads a
    // project.
    const Json stored = Json::parse(*sharing_.projectJson(id));
    EXPECT_EQ(stored["title"], "Cabin");
    // The tags left the client as one joined text, and the service holds them as a list again.
    EXPECT_EQ(stored["tags"], Json::array({"wood"}));
    EXPECT_EQ(stored["vmra"], 1);
    EXPECT_EQ(stored["screenshots"].size(), 1u);

    // Another member cannot read it.
    const std::string other = sharing_.tokenFor(8);
    // Member 8 has a valid token but does not own the project, so the refusal is a 403 and no
    // project is handed over.
    EXPECT_EQ(run([&](Outcome& o) { loader_.getUserProject(other, id, projectRecorder(o)); }),
              "none | badReply: HTTP status 403");
}

TEST(SpooledBodies, OnlyTheFilesOfEndedProcessesAreStale) {
    velmora_test::TempFolder folder;
    // A child that ends at once supplies a process id that was real and is no longer in use.
    const pid_t ended = ::fork();
    // Leaves without running exit handlers or flushing buffers, which the child copied from the
    // test process and would otherwise write out a second time.
    if (ended == 0) ::_exit(0);
    ASSERT_GT(ended, 0);
    // The child has to be waited for: until then it remains as a zombie whose process id still
    // exists, and its file would not count as stale.
    int status = 0;
    ::waitpid(ended, &status, 0);
    // The process id in the name is what ties a file to its writer. The three body files differ in
    // whether that process is this one, an ended one or the running parent.
    const std::string mine = "body-" + std::to_string(::getpid()) + "-aa.part";
    const std::string stale = "body-" + std::to_string(ended) + "-bb.part";
    const std::string parent = "body-" + std::to_string(::getppid()) + "-cc.part";
    for (const std::string& name : {mine, stale, parent, std::string("notes.txt")})
        std::ofstream(folder.path() + "/" + name) << "x";

    SpooledBody::removeStale(folder.path());
    EXPECT_TRUE(std::filesystem::exists(folder.path() + "/" + mine));
    EXPECT_FALSE(std::filesystem::exists(folder.path() + "/" + stale));
    EXPECT_TRUE(std::filesystem::exists(folder.path() + "/" + parent)) << "a running process's file stays";
    // A file that does not follow the naming pattern is left alone, whatever else is in the
    // folder.
    EXPECT_TRUE(std::filesystem::exists(folder.path() + "/notes.txt"));
}

TEST(MultipartForms, ABoundaryFoundInTheDataIsReplaced) {
    MultipartForm form;
    const std::string first = form.boundary();
    // Puts the separator the form would have used into the data, where a reader would take it for
    // the end of the part.
    const std::string data = "before --" + first + " after";
    form.addFile("file", "a\"b\r\n.txt", std::nullopt, data);
    form.addText("id", "3");
    // Built before the boundary is looked at again, so that the comparison below sees the one
    // actually used.
    const std::string body = form.body();
    EXPECT_NE(form.boundary(), first);
    EXPECT_EQ(body.size(), form.size());
    // Split by the service's own reader with the form's content type, so a header still naming the
    // first boundary would not yield the two parts.
    const std::vector<FakeCommunityServer::Part> parts =
        FakeCommunityServer::multipartParts(form.contentType(), body);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].data, data);
    EXPECT_EQ(parts[0].attributes.at("filename"), "a%22b%0D%0A.txt") << "a name cannot end its header line";
    EXPECT_EQ(parts[1].name, "id");
    EXPECT_EQ(parts[1].data, "3");
    // The closing line is the boundary with two dashes before it, two after it and a CR LF, which
    // makes the six extra characters.
    EXPECT_EQ(body.substr(body.size() - form.boundary().size() - 6), "--" + form.boundary() + "--\r\n");
}

} // namespace
} // namespace community::testing
