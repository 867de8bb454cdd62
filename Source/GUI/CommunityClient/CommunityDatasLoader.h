#pragma once
// The community client's object for everything but the account calls: the home slider,
// the project lists with their sorting and tag filters, the search, one user's projects
// and favourites, the tag list and the avatars, the favourite and like marks of the
// signed-in user, and the sharing of a project with its screenshots and package, and the
// download of a shared package. Each network operation sends one request (CommunityHttp), returns at
// once, and calls its completion once, later, on the main thread. Tokens come from the
// callers; the loader reads no stored session.
//
// State, in this order:
//   userFavoritesProjects, userLikedProjects: the decimal ids of the projects that the
//     signed-in user marked; filled by the plist reloads, edited by the adds and deletes
//     that the service accepted, emptied by sign-out (another user must not see them);
//   tagList: the service's tag list, kept from the first successful getTags for the
//     life of the process (later calls answer from it and send nothing).
//
// A reply that an operation does not accept (a body that does not read, a 200 without a
// body, a status other than those it takes) completes with no list and a RequestError
// of kind badReply: the decoding description, or "HTTP status N". A 500 to a project
// list is an empty list. getUserProjects reports through a CommunityError instead.
//
// One shared instance (shared(), made on first use, never destroyed); tests make their
// own, which must outlive their replies. No Qt. Main thread.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "GUI/CommunityClient/Avatar.h"
#include "GUI/CommunityClient/CommunityError.h"
#include "GUI/CommunityClient/Records/CommunityProject.h"
#include "GUI/CommunityClient/Records/CommunityProjectUploadable.h"
#include "GUI/CommunityClient/Records/CommunityTagLocalized.h"
#include "GUI/CommunityClient/Records/ProjectSorting.h"
#include "GUI/CommunityClient/RequestError.h"

namespace platform {
class Image;
}

namespace community {

class CommunityDatasLoader {
public:
    using Projects = std::vector<CommunityProject>;
    using Tags = std::vector<CommunityTagLocalized>;
    using Avatars = std::vector<Avatar>;

    using ProjectsCompletion = std::function<void(std::optional<Projects>, std::optional<RequestError>)>;
    using UserProjectsCompletion =
        std::function<void(std::optional<Projects>, std::optional<CommunityError>)>;
    using TagsCompletion = std::function<void(std::optional<Tags>, std::optional<RequestError>)>;
    using AvatarsCompletion = std::function<void(std::optional<Avatars>, std::optional<RequestError>)>;
    // Yes and no text, or no and the error text.
    using MarkCompletion = std::function<void(bool success, std::optional<std::string> errorText)>;

    static constexpr const char* kFavoritesParsingFailure = "Parsing favorites PLIST JSON failure";
    static constexpr const char* kLikesParsingFailure = "Parsing likes PLIST JSON failure";

    static CommunityDatasLoader& shared();

    std::vector<std::string> userFavoritesProjects;
    std::vector<std::string> userLikedProjects;
    std::optional<Tags> tagList;

    // GET "api/slider": the slider's projects. A 200 whose body does not read gives no
    // list and no error.
    void getSlider(ProjectsCompletion completion);
    // GET "api/projects", or "api/projects/searchtagofficial" for official with exactly
    // one tag, or "api/projects/searchtag" for other tags. Query in this order: "page"
    // (none and 0 send "1"); with a sorting, its order key = "desc" (descending yes or
    // none) or "asc"; "vr" = "0"; then "tag" or "tags[0]", "tags[1]", … with the tags' ids.
    void getProjects(std::optional<uint64_t> page, std::optional<ProjectSorting> sorting,
                     std::optional<bool> descending, const std::optional<Tags>& tags, bool official,
                     ProjectsCompletion completion);
    // GET "api/projects/search": "page", "vr" = "0", "term" as given.
    void searchProjects(const std::string& term, std::optional<uint64_t> page, ProjectsCompletion completion);
    // GET "api/user/projects" with a token (the signed-in user's own projects), else
    // "api/projects/user/" + userId: "page", "vr" = "0".
    void getUserProjects(int64_t userId, std::optional<uint64_t> page,
                         const std::optional<std::string>& token, UserProjectsCompletion completion);
    // GET "api/user_favorites/list/" + userId: "page" only.
    void getUserFavorites(int64_t userId, std::optional<uint64_t> page, ProjectsCompletion completion);
    // The tag list: from tagList when it is set (at once, nothing sent), else GET
    // "api/projects/tags" with "Accept-Language" and "taxonomy" when given; a list that
    // reads is stored before the completion runs.
    void getTags(const std::optional<std::string>& taxonomy, TagsCompletion completion);
    // GET "api/user/avatars" with the token.
    void getAvatars(const std::string& token, AvatarsCompletion completion);

    // POST {"idProject":"<id>"} to the add or delete route. Only a 2xx answer changes the
    // list (an add appends the id, a delete removes every equal entry) and reports yes;
    // otherwise no with the service's error text, or "HTTP status N".
    void addUserFavorite(const CommunityProject& project, const std::string& token,
                         MarkCompletion completion);
    void addUserLike(const CommunityProject& project, const std::string& token, MarkCompletion completion);
    void deleteUserFavorite(const CommunityProject& project, const std::string& token,
                            MarkCompletion completion);
    void deleteUserLike(const CommunityProject& project, const std::string& token, MarkCompletion completion);
    // GET the plist route: a 200 whose body is an array of texts replaces the list; one
    // that is not reports the parsing text; any other answer reports a failure; the list
    // changes only in the first case.
    void getUserFavoritesPList(const std::string& token, MarkCompletion completion);
    void getUserLikesPList(const std::string& token, MarkCompletion completion);

    // The first entry of tagList whose id is `id`; none before a list was loaded.
    std::optional<CommunityTagLocalized> findTag(const std::string& id) const;

    // Empties both mark lists (sign-out).
    void forgetUserMarks();

    // ---- Sharing a project (CommunityDatasLoaderSharing.cpp) ----
    // Every request carries "Authorization: Bearer " + the token. None of these keeps
    // state; calls may run together and answer in any order.
    using ProjectCompletion =
        std::function<void(std::optional<CommunityProject>, std::optional<RequestError>)>;
    // Yes and no text (the image for addImage, the package's bytes for downloadProject),
    // or no, the error text and nothing else.
    using ShareCompletion = MarkCompletion;
    using ImageCompletion = std::function<void(bool success, std::optional<std::string> errorText,
                                               std::optional<CommunityImage>)>;
    using DownloadCompletion =
        std::function<void(bool success, std::optional<std::string> errorText, std::optional<std::string>)>;

    static constexpr const char* kProjectParsingFailure = "Parsing Project JSON failure";
    static constexpr const char* kImageEncodingFailure = "The image could not be encoded as JPEG.";
    // The screenshot's JPEG quality, on the encoder's 0 to 100 scale.
    static constexpr int kImageQuality = 60;
    static constexpr uint64_t kDefaultMaxDownloadBytes = uint64_t(512) << 20;

    // The largest package downloadProject accepts; a larger one is a failure, never
    // held whole.
    uint64_t maxDownloadBytes = kDefaultMaxDownloadBytes;

    // GET "api/user/project/pid": a new project id reserved for the user, in a project.
    // Logs the status line. A 200 whose body is not a project: none, badReply with the
    // decoding description; any other status: none, badReply "HTTP status N".
    void getNewProjectId(const std::string& token, ProjectCompletion completion);
    // GET "api/user/project/" + id: the user's shared project. Logs the status line. A
    // 200 whose body is not a project logs kProjectParsingFailure and answers a
    // cancelled RequestError (which the failure handling shows as the sign-in of another
    // account); any other status: badReply "HTTP status N".
    void getUserProject(const std::string& token, int64_t projectId, ProjectCompletion completion);
    // PATCH "api/user/project/" + id with the record as a merge patch: yes at 200, else no
    // with the service's error text or "HTTP status N".
    void updateUserProject(const std::string& token, int64_t projectId,
                           const CommunityProjectUploadable& project, ShareCompletion completion);
    // The same with a copy of the record whose "public" is 0.
    void unpublishUserProject(const std::string& token, int64_t projectId,
                              const CommunityProjectUploadable& project, ShareCompletion completion);
    // POST "api/images/add", a form of "id" (the decimal project id) then "file"
    // ("file.jpg", "image/jpg"): the image as JPEG at kImageQuality. Yes with the image
    // when the answer's body reads as one, else no. An image that cannot be encoded sends
    // nothing and answers no with kImageEncodingFailure.
    void addImage(const std::string& token, int64_t projectId, const platform::Image& image,
                  ImageCompletion completion);
    // GET "api/images/del/" + image id: yes for a 2xx answer only.
    void deleteImage(const std::string& token, const std::string& imageId, ShareCompletion completion);
    // PATCH "api/user/image/" + image id with {"position":n}, positions from 1: yes for a
    // 2xx answer only.
    void setImagePosition(const std::string& token, const std::string& imageId, int64_t position,
                          ShareCompletion completion);
    // POST "api/user/project/" + id + "/upload", a form of "id" then "file"
    // ("project.vmravr" for vr, else "project.vmra"; no type) with the bytes unchanged;
    // a large one goes out from a private file. Yes for a 2xx answer only.
    void uploadProjectFile(const std::string& token, int64_t projectId, const std::string& fileData, bool vr,
                           ShareCompletion completion);
    // GET "api/projects/<id>/download/vmra": yes with the bytes for a 200 with a body
    // within maxDownloadBytes; anything else no, with no bytes.
    void downloadProject(int64_t projectId, const std::string& token, DownloadCompletion completion);

private:
    enum class Marks { favorites, likes };
    std::vector<std::string>& marks(Marks which);
    void changeMark(Marks which, bool add, const CommunityProject& project, const std::string& token,
                    MarkCompletion completion);
    void reloadMarks(Marks which, const std::string& token, MarkCompletion completion);
};

} // namespace community
