// The favourite and like marks of CommunityDatasLoader, and the tag look-up.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <utility>

#include "GUI/CommunityClient/ClientServices.h"
#include "GUI/CommunityClient/CommunityDatasLoader.h"
#include "GUI/CommunityClient/CommunityHttp.h"
#include "GUI/CommunityClient/ReplyHandling.h"

namespace community {

namespace {

// The body of an add or a delete: the project's id as a JSON string.
struct ProjectIdBody {
    std::string idProject;
    void write(JsonObjectWriter& writer) const { writer.text("idProject", idProject); }
};

// A reply that carries no status reads as "HTTP status 0", so the text is never empty.
std::string httpStatusText(const Reply& reply) {
    return "HTTP status " + std::to_string(reply.status.value_or(0));
}

// The service's own error text for a refused change, else the status.
std::string refusalText(const Reply& reply) {
    // The body is decoded only when there is one. An error record that decodes but holds neither
    // message nor detail gives an empty text, and the status line is used instead, so a refusal
    // always has something to show.
    if (replyHasBody(reply))
        if (const std::optional<CommunityError> error = decodeJson<CommunityError>(*reply.body))
            if (!error->errorText().empty()) return error->errorText();
    return httpStatusText(reply);
}

// The body as an array of texts, or none (not JSON, not an array, an entry of another type).
std::optional<std::vector<std::string>> textsOf(const std::string& body) {
    // The nesting is checked before the parse, so a body that fails the check is never built into
    // a JSON tree.
    if (!jsonNestingWithin(body)) return std::nullopt;
    // The last argument turns exceptions off: malformed text gives a discarded value, which is not
    // an array, so the next test covers bad JSON and a wrong top-level type alike.
    const nlohmann::json parsed = nlohmann::json::parse(body, nullptr, false);
    if (!parsed.is_array()) return std::nullopt;
    std::vector<std::string> texts;
    texts.reserve(parsed.size());
    for (const nlohmann::json& entry : parsed) {
        // One entry of another type rejects the whole list: ["12", 7] gives none, not {"12"}. An
        // empty array is valid and gives an empty list.
        if (!entry.is_string()) return std::nullopt;
        texts.push_back(entry.get<std::string>());
    }
    return texts;
}

platform::NetworkHeaders markHeaders(const std::string& token) {
    return requestHeaders(Authorization::caller(token), kAcceptJson | kJsonContent);
}

} // namespace

// Returns the member itself by reference, so what changeMark and reloadMarks do to the result
// changes the loader's own list.
std::vector<std::string>& CommunityDatasLoader::marks(Marks which) {
    return which == Marks::favorites ? userFavoritesProjects : userLikedProjects;
}

// Adds or removes one mark for both lists. The service is asked first and the local list follows
// only on its 2xx answer, so a failed or refused change leaves the list as it was. The completion
// gets true without a text, or false with the reason.
void CommunityDatasLoader::changeMark(Marks which, bool add, const CommunityProject& project,
                                      const std::string& token, MarkCompletion completion) {
    // A delete is also sent as a POST with the id in the body; the route alone tells the service
    // which of the four changes is meant.
    const Route route = which == Marks::favorites ? (add ? Route::addFavorite : Route::deleteFavorite)
                                                  : (add ? Route::addLike : Route::deleteLike);
    // The lists hold ids as texts, so the number 42 becomes "42" both for the body and for the
    // list. The handler keeps its own copy, and the project need not outlive this call.
    const std::string id = std::to_string(project.id);
    // The handler holds a bare pointer to the loader, so the loader has to live until the reply
    // has been handled.
    CommunityHttp::requestWithBody(
        installedRouteAddress(route), HttpMethod::post, ProjectIdBody{id}, markHeaders(token),
        [this, which, add, id, completion = std::move(completion)](const Reply& reply) {
            bool success = false;
            std::optional<std::string> text;
            if (reply.failure) {
                // A transport failure is tested first because such a reply has no status to judge.
                text = reply.failure->description;
            } else if (reply.status && *reply.status >= 200 && *reply.status < 300) {
                // The list is looked up when the answer arrives, not when the request is sent.
                // Adding appends at the end; deleting removes every entry equal to the id and does
                // nothing when there is none.
                std::vector<std::string>& list = marks(which);
                if (add)
                    list.push_back(id);
                else
                    list.erase(std::remove(list.begin(), list.end(), id), list.end());
                success = true;
            } else {
                text = refusalText(reply);
            }
            // Called last, so a completion that reads the list already sees the change.
            if (completion) completion(success, std::move(text));
        });
}

// Replaces one whole list with the service's. Unlike changeMark, it takes status 200 alone, since
// it needs a body to read.
void CommunityDatasLoader::reloadMarks(Marks which, const std::string& token, MarkCompletion completion) {
    const Route route = which == Marks::favorites ? Route::favoritesPList : Route::likesPList;
    CommunityHttp::request(installedRouteAddress(route), HttpMethod::get, {}, markHeaders(token),
                           [this, which, completion = std::move(completion)](const Reply& reply) {
                               bool success = false;
                               std::optional<std::string> text;
                               if (reply.failure) {
                                   text = reply.failure->description;
                               } else if (reply.status == 200 && replyHasBody(reply)) {
                                   if (std::optional<std::vector<std::string>> ids = textsOf(*reply.body)) {
                                       // The list is replaced only once the entire body has been
                                       // read; after any failure the former entries stay.
                                       marks(which) = std::move(*ids);
                                       success = true;
                                   } else {
                                       text = which == Marks::favorites ? kFavoritesParsingFailure
                                                                        : kLikesParsingFailure;
                                   }
                               } else if (reply.status == 200) {
                                   // A 200 without a body is a decoding failure, not an empty
                                   // list; an empty list has to come as an empty array.
                                   text = std::string(kDecodingDescription);
                               } else {
                                   text = httpStatusText(reply);
                               }
                               if (completion) completion(success, std::move(text));
                           });
}

void CommunityDatasLoader::addUserFavorite(const CommunityProject& project, const std::string& token,
                                           MarkCompletion completion) {
    changeMark(Marks::favorites, true, project, token, std::move(completion));
}

void CommunityDatasLoader::addUserLike(const CommunityProject& project, const std::string& token,
                                       MarkCompletion completion) {
    changeMark(Marks::likes, true, project, token, std::move(completion));
}

void CommunityDatasLoader::deleteUserFavorite(const CommunityProject& project, const std::string& token,
                                              MarkCompletion completion) {
    changeMark(Marks::favorites, false, project, token, std::move(completion));
}

void CommunityDatasLoader::deleteUserLike(const CommunityProject& project, const std::string& token,
                                          MarkCompletion completion) {
    changeMark(Marks::likes, false, project, token, std::move(completion));
}

void CommunityDatasLoader::getUserFavoritesPList(const std::string& token, MarkCompletion completion) {
    reloadMarks(Marks::favorites, token, std::move(completion));
}

void CommunityDatasLoader::getUserLikesPList(const std::string& token, MarkCompletion completion) {
    reloadMarks(Marks::likes, token, std::move(completion));
}

// Searches in list order and returns a copy of the first tag with this id, or none when no tag
// list is held or no id matches.
std::optional<CommunityTagLocalized> CommunityDatasLoader::findTag(const std::string& id) const {
    if (!tagList) return std::nullopt;
    for (const CommunityTagLocalized& tag : *tagList)
        if (tag.id == id) return tag;
    return std::nullopt;
}

// Empties the lists in memory only; nothing is sent, so the marks held by the service stay.
void CommunityDatasLoader::forgetUserMarks() {
    userFavoritesProjects.clear();
    userLikedProjects.clear();
}

} // namespace community
