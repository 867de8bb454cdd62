// Sharing a project through CommunityDatasLoader: the shared record read, reserved,
// updated and withdrawn, its screenshots added, moved and deleted, its package uploaded,
// and a shared package downloaded.
#include <utility>

#include "GUI/CommunityClient/ClientServices.h"
#include "GUI/CommunityClient/CommunityDatasLoader.h"
#include "GUI/CommunityClient/CommunityHttp.h"
#include "GUI/CommunityClient/MultipartForm.h"
#include "GUI/CommunityClient/ReplyHandling.h"
#include "Platform/Image.h"
#include "Platform/ImageEncoder.h"
#include "Platform/MainThreadQueue.h"

namespace community {

namespace {

// The body of a position change.
struct PositionBody {
    int64_t position = 0;
    void write(JsonObjectWriter& writer) const { writer.integer("position", position); }
};

// A reply without a status, as after a transport failure, is no success.
bool isSharingSuccess(const Reply& reply) {
    return reply.status && *reply.status >= 200 && *reply.status < 300;
}

std::string sharingStatusText(const Reply& reply) {
    return "HTTP status " + std::to_string(reply.status.value_or(0));
}

// Why an answer was not taken: the service's own error text, else the status.
std::string sharingRefusal(const Reply& reply) {
    // The service's text is preferred; a missing body, one that does not decode, or a record with
    // an empty text falls through to the status.
    if (replyHasBody(reply))
        if (const std::optional<CommunityError> error = decodeJson<CommunityError>(*reply.body))
            if (!error->errorText().empty()) return error->errorText();
    return sharingStatusText(reply);
}

// Yes for a 2xx answer, else no with the transport's description or the refusal.
ReplyHandler judgedBySharingSuccess(CommunityDatasLoader::ShareCompletion completion, bool only200 = false) {
    // With only200 set, a 204 counts as a refusal; without it, any status from 200 to 299 is a
    // success. The completion is moved into the handler, which therefore owns it until the reply
    // comes.
    return [completion = std::move(completion), only200](const Reply& reply) {
        if (!completion) return;
        // The transport failure has to be handled before the status, because sharingRefusal would
        // turn such a reply into "HTTP status 0" and lose the description.
        if (reply.failure) return completion(false, reply.failure->description);
        if (only200 ? reply.status == 200 : isSharingSuccess(reply)) return completion(true, std::nullopt);
        completion(false, sharingRefusal(reply));
    };
}

platform::NetworkHeaders sharingHeaders(const std::string& token, unsigned headers) {
    return requestHeaders(Authorization::caller(token), headers);
}

// `completion` later, on the main queue, for a call that ended before any request.
template <class Completion, class... Args> void completeSharingLater(Completion completion, Args... args) {
    // Without installed services or a main queue there is nowhere to post to, and the completion
    // is dropped without being called.
    const InstalledClientServices* installed = installedClientServices();
    if (!completion || !installed || !installed->services.mainQueue) return;
    // Posting keeps the completion from running inside the caller's own call, as it would for a
    // real reply. The arguments are stored in the closure because the caller's locals are gone by
    // then; they are moved out when it runs, so it is good for one run.
    installed->services.mainQueue->post(
        [completion = std::move(completion), args...]() mutable { completion(std::move(args)...); });
}

// A single project's reply, for the two reads.
template <class OnUnreadable>
void judgeSharedProject(const Reply& reply, const CommunityDatasLoader::ProjectCompletion& completion,
                        OnUnreadable onUnreadable) {
    // The status is logged before the completion is tested, so a call without a completion still
    // leaves its log entry.
    logStatus(reply);
    if (!completion) return;
    if (reply.failure)
        return completion(std::nullopt,
                          RequestError::transport(reply.failure->kind, reply.failure->description));
    // Only 200 is read as a project; another 2xx such as 204 ends here with its status as the
    // error.
    if (reply.status != 200)
        return completion(std::nullopt, RequestError::badReply(sharingStatusText(reply)));
    if (replyHasBody(reply))
        if (std::optional<CommunityProject> project = decodeJson<CommunityProject>(*reply.body))
            return completion(std::move(project), std::nullopt);
    // Reached by a 200 with no body as well as by one that does not decode. The caller chooses the
    // error, which is the one point where the two reads differ.
    completion(std::nullopt, onUnreadable());
}

} // namespace

// Asks the service to reserve a project; the reply is a whole project record, judged by
// judgeSharedProject, and an unreadable one is reported as a bad reply.
void CommunityDatasLoader::getNewProjectId(const std::string& token, ProjectCompletion completion) {
    CommunityHttp::request(installedRouteAddress(Route::newProjectId), HttpMethod::get, {},
                           sharingHeaders(token, kJsonContent),
                           [completion = std::move(completion)](const Reply& reply) {
                               judgeSharedProject(reply, completion, [] {
                                   return RequestError::badReply(std::string(kDecodingDescription));
                               });
                           });
}

void CommunityDatasLoader::getUserProject(const std::string& token, int64_t projectId,
                                          ProjectCompletion completion) {
    CommunityHttp::request(installedRouteAddress(Route::sharedProject, projectId), HttpMethod::get, {},
                           sharingHeaders(token, kJsonContent),
                           [completion = std::move(completion)](const Reply& reply) {
                               judgeSharedProject(reply, completion, [] {
                                   // An unreadable record is written to the log and reported as a
                                   // cancelled request, whereas getNewProjectId reports the same
                                   // case as a bad reply.
                                   logLine(kProjectParsingFailure);
                                   return RequestError::cancelled();
                               });
                           });
}

// Sends the record as a merge patch, in which, by that format, absent fields stay unchanged at the
// service. Status 200 alone counts as success here.
void CommunityDatasLoader::updateUserProject(const std::string& token, int64_t projectId,
                                             const CommunityProjectUploadable& project,
                                             ShareCompletion completion) {
    CommunityHttp::requestWithBody(installedRouteAddress(Route::sharedProject, projectId), HttpMethod::patch,
                                   project, sharingHeaders(token, kMergePatchContent),
                                   judgedBySharingSuccess(std::move(completion), true));
}

void CommunityDatasLoader::unpublishUserProject(const std::string& token, int64_t projectId,
                                                const CommunityProjectUploadable& project,
                                                ShareCompletion completion) {
    // The change is made on a copy, so the caller's record keeps its own isPublic value whatever
    // the service answers.
    CommunityProjectUploadable withdrawn = project;
    withdrawn.isPublic = 0;
    // Withdrawing is an ordinary update with isPublic set to 0: the other fields of the record are
    // sent along, and the rule of 200 alone applies.
    updateUserProject(token, projectId, withdrawn, std::move(completion));
}

// Encodes the picture as JPEG and uploads it with the project's id. The completion gets the image
// record that the service made for it, or false with a text.
void CommunityDatasLoader::addImage(const std::string& token, int64_t projectId, const platform::Image& image,
                                    ImageCompletion completion) {
    std::vector<uint8_t> jpeg;
    // The tests run in this order so that a null image never reaches the encoder; an encoder that
    // reports success but writes no bytes is also a failure. In each case no request is made and
    // the completion comes later through the main queue.
    if (image.isNull() || !platform::ImageEncoder::encodeJpeg(image, kImageQuality, jpeg) || jpeg.empty())
        return completeSharingLater(std::move(completion), false,
                                    std::optional<std::string>(kImageEncodingFailure),
                                    std::optional<CommunityImage>());
    // The form is given a view of the JPEG bytes, so the vector has to stay in place until upload
    // returns; upload makes the body from the form before that.
    MultipartForm form;
    form.addText("id", std::to_string(projectId));
    form.addFile("file", "file.jpg", "image/jpg",
                 std::string_view(reinterpret_cast<const char*>(jpeg.data()), jpeg.size()));
    CommunityHttp::upload(
        installedRouteAddress(Route::addImage), form, sharingHeaders(token, kAcceptJson | kMultipartContent),
        [completion = std::move(completion)](const Reply& reply) {
            if (!completion) return;
            if (reply.failure) return completion(false, reply.failure->description, std::nullopt);
            // Success needs a body that decodes as an image, because the completion passes the
            // record on; a reply without one is reported through sharingRefusal.
            if (replyHasBody(reply))
                if (std::optional<CommunityImage> added = decodeJson<CommunityImage>(*reply.body))
                    return completion(true, std::nullopt, std::move(added));
            completion(false, sharingRefusal(reply), std::nullopt);
        });
}

// The image to delete is named by the address alone; the request is a GET without a body, and any
// 2xx answer confirms it.
void CommunityDatasLoader::deleteImage(const std::string& token, const std::string& imageId,
                                       ShareCompletion completion) {
    CommunityHttp::request(installedRouteAddress(Route::deleteImage, std::string_view(imageId)),
                           HttpMethod::get, {}, sharingHeaders(token, kJsonContent),
                           judgedBySharingSuccess(std::move(completion)));
}

// Patches only the position, so no other field of the image is in the body. Any 2xx answer is
// taken, unlike the plain 200 that updateUserProject asks for.
void CommunityDatasLoader::setImagePosition(const std::string& token, const std::string& imageId,
                                            int64_t position, ShareCompletion completion) {
    CommunityHttp::requestWithBody(installedRouteAddress(Route::imagePosition, std::string_view(imageId)),
                                   HttpMethod::patch, PositionBody{position},
                                   sharingHeaders(token, kMergePatchContent),
                                   judgedBySharingSuccess(std::move(completion)));
}

void CommunityDatasLoader::uploadProjectFile(const std::string& token, int64_t projectId,
                                             const std::string& fileData, bool vr,
                                             ShareCompletion completion) {
    MultipartForm form;
    form.addText("id", std::to_string(projectId));
    // The flag changes nothing but the file name's ending in the form; the bytes are sent as they
    // are. No content type is given for the part.
    form.addFile("file", vr ? "project.vmravr" : "project.vmra", std::nullopt, fileData);
    // The project's id goes out twice, in the address and as the form's "id" text.
    CommunityHttp::upload(installedRouteAddress(Route::sharedProjectUpload, projectId), form,
                          sharingHeaders(token, kAcceptJson | kMultipartContent),
                          judgedBySharingSuccess(std::move(completion)));
}

// Hands the package over as one string in memory. The call passes its own limit on the reply's
// size as the last argument, in place of the request's default.
void CommunityDatasLoader::downloadProject(int64_t projectId, const std::string& token,
                                           DownloadCompletion completion) {
    CommunityHttp::request(
        installedRouteAddress(Route::download, projectId), HttpMethod::get, {},
        sharingHeaders(token, kJsonContent),
        [completion = std::move(completion)](const Reply& reply) {
            if (!completion) return;
            if (reply.failure) return completion(false, reply.failure->description, std::nullopt);
            if (reply.status == 200 && replyHasBody(reply)) return completion(true, std::nullopt, reply.body);
            // A 200 that gets here had no body, so its status would explain nothing and the
            // decoding text is used; other statuses give the service's text or the status.
            completion(false, reply.status == 200 ? std::string(kDecodingDescription) : sharingRefusal(reply),
                       std::nullopt);
        },
        maxDownloadBytes);
}

} // namespace community
