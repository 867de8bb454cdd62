/*
 * Builds the GET requests for the slider, project lists, tags and avatars, and turns each reply
 * into one call of the caller's completion. An operation picks its route, query and headers and
 * sends them through sendGet; most replies are then judged by judgeList, while the slider and one
 * user's projects have rules of their own. The tag list is the only answer kept in the loader, and
 * once it is there getTags no longer reaches the network.
 */
#include "GUI/CommunityClient/CommunityDatasLoader.h"

#include <utility>

#include "GUI/CommunityClient/ClientServices.h"
#include "GUI/CommunityClient/CommunityHttp.h"
#include "GUI/CommunityClient/CommunityLog.h"
#include "GUI/CommunityClient/Records/CommunitySlider.h"
#include "GUI/CommunityClient/ReplyHandling.h"

namespace community {

namespace {

using Projects = CommunityDatasLoader::Projects;

std::string pageText(std::optional<uint64_t> page) {
    return std::to_string(page && *page > 0 ? *page : 1);
}

// The pairs as the log shows them: ["page": "1", "vr": "0"].
std::string parametersText(const QueryPairs& pairs) {
    std::string text = "[";
    for (size_t i = 0; i < pairs.size(); ++i) {
        if (i > 0) text += ", ";
        text += "\"" + pairs[i].first + "\": \"" + pairs[i].second + "\"";
    }
    return text + "]";
}

std::string statusNumber(const Reply& reply) {
    // A reply that carries no status is shown as 0.
    return std::to_string(reply.status.value_or(0));
}

RequestError transportError(const Reply& reply) {
    // Call this only when `reply.failure` is set; it is read without a check.
    return RequestError::transport(reply.failure->kind, reply.failure->description);
}

// The description of an answer that an operation does not accept.
std::string badReplyDescription(const Reply& reply) {
    // A 200 gets this far only when its body was missing or did not read, so the decoding text
    // fits it. A 404 gives "HTTP status 404".
    if (reply.status == 200) return std::string(kDecodingDescription);
    return "HTTP status " + statusNumber(reply);
}

// The body as a list of R, or none; logs nothing (the queries keep to their own lines).
template <class R> std::optional<std::vector<R>> listOf(const Reply& reply) {
    // The body is dereferenced below, so its presence is tested first.
    if (!replyHasBody(reply)) return std::nullopt;
    return decodeJsonArray<R>(*reply.body);
}

// A project list's reply: the list at 200, an empty list at 500, else a failure.
template <class R, class Completion>
void judgeList(const Reply& reply, const Completion& completion, bool emptyAt500) {
    // A transport failure is reported before the status is looked at. A 200 whose list does not
    // read falls through to the last line and becomes a badReply, whereas an empty list that reads
    // counts as success.
    if (reply.failure) return completion(std::nullopt, transportError(reply));
    if (reply.status == 200)
        if (std::optional<std::vector<R>> list = listOf<R>(reply))
            return completion(std::move(list), std::nullopt);
    // With `emptyAt500` a 500 counts as a list without entries, so the caller sees success and no
    // error; the tag and avatar calls pass false and report it as a failure.
    if (emptyAt500 && reply.status == 500) return completion(std::vector<R>{}, std::nullopt);
    completion(std::nullopt, RequestError::badReply(badReplyDescription(reply)));
}

platform::NetworkHeaders jsonHeaders() {
    return requestHeaders(Authorization::none(), kJsonContent);
}

void sendGet(const std::string& address, const QueryPairs& query, const platform::NetworkHeaders& headers,
             ReplyHandler handler) {
    CommunityHttp::request(address, HttpMethod::get, query, headers, std::move(handler));
}

} // namespace

CommunityDatasLoader& CommunityDatasLoader::shared() {
    static CommunityDatasLoader loader;
    return loader;
}

void CommunityDatasLoader::getSlider(ProjectsCompletion completion) {
    const std::string address = installedRouteAddress(Route::slider);
    // The address is captured by value because it is logged when the reply comes, after getSlider
    // has returned. The logging stands before the test of `completion`, so it happens even when
    // nobody waits for the answer.
    sendGet(address, {}, jsonHeaders(), [address, completion = std::move(completion)](const Reply& reply) {
        logLine("url: " + address);
        logLine("STATUS CODE : " + statusNumber(reply));
        if (!completion) return;
        if (reply.failure) return completion(std::nullopt, transportError(reply));
        // A 200 without a body skips this branch and ends as a badReply below; only a body that is
        // there but does not read gives neither list nor error.
        if (reply.status == 200 && replyHasBody(reply)) {
            if (std::optional<CommunitySlider> slider = decodeJson<CommunitySlider>(*reply.body))
                return completion(std::move(slider->projects), std::nullopt);
            return completion(std::nullopt, std::nullopt);
        }
        completion(std::nullopt, RequestError::badReply(badReplyDescription(reply)));
    });
}

void CommunityDatasLoader::getProjects(std::optional<uint64_t> page, std::optional<ProjectSorting> sorting,
                                       std::optional<bool> descending, const std::optional<Tags>& tags,
                                       bool official, ProjectsCompletion completion) {
    QueryPairs query = {{"page", pageText(page)}};
    // `descending` counts only together with a sorting; without one, no order key is sent at all.
    if (sorting)
        query.emplace_back(std::string(queryKey(*sorting)), descending.value_or(true) ? "desc" : "asc");
    query.emplace_back("vr", "0");
    Route route = Route::projects;
    if (tags && !tags->empty()) {
        // The official route takes a single tag. For one official tag with id "7", no page and no
        // sorting, the query is page=1, vr=0, tag=7. Two official tags "7" and "9" go to the other
        // route as tags[0]=7 and tags[1]=9.
        if (official && tags->size() == 1) {
            route = Route::projectsByOfficialTag;
            query.emplace_back("tag", tags->front().id);
        } else {
            route = Route::projectsByTags;
            for (size_t i = 0; i < tags->size(); ++i)
                query.emplace_back("tags[" + std::to_string(i) + "]", (*tags)[i].id);
        }
    }
    const std::string address = installedRouteAddress(route);
    logLine("url: " + address);
    logLine("Parameters: " + parametersText(query));
    sendGet(address, query, jsonHeaders(), [completion = std::move(completion)](const Reply& reply) {
        logLine("STATUS CODE : " + statusNumber(reply));
        if (completion) judgeList<CommunityProject>(reply, completion, true);
    });
}

void CommunityDatasLoader::searchProjects(const std::string& term, std::optional<uint64_t> page,
                                          ProjectsCompletion completion) {
    const QueryPairs query = {{"page", pageText(page)}, {"vr", "0"}, {"term", term}};
    logLine("Parameters: " + parametersText(query));
    sendGet(installedRouteAddress(Route::projectsSearch), query, jsonHeaders(),
            [completion = std::move(completion)](const Reply& reply) {
                logStatus(reply);
                if (completion) judgeList<CommunityProject>(reply, completion, true);
            });
}

void CommunityDatasLoader::getUserProjects(int64_t userId, std::optional<uint64_t> page,
                                           const std::optional<std::string>& token,
                                           UserProjectsCompletion completion) {
    const QueryPairs query = {{"page", pageText(page)}, {"vr", "0"}};
    // The token decides both the route and the authorization, so the two must change together.
    // With a token `userId` is not used, as the route takes no id.
    const std::string address = token ? installedRouteAddress(Route::ownProjects)
                                      : installedRouteAddress(Route::userProjects, userId);
    const Authorization authorization = token ? Authorization::caller(*token) : Authorization::none();
    sendGet(address, query, requestHeaders(authorization, kJsonContent),
            [completion = std::move(completion)](const Reply& reply) {
                if (!completion) return;
                if (reply.failure)
                    return completion(std::nullopt, failureErrorRecord(reply, reply.failure->description));
                // At 200 the body is tried first as a list and then as an error record, since an
                // error can also arrive under a success status. If it reads as neither, control
                // passes the 500 test and ends in the general failure record.
                if (reply.status == 200) {
                    if (std::optional<Projects> list = listOf<CommunityProject>(reply))
                        return completion(std::move(list), std::nullopt);
                    if (replyHasBody(reply))
                        if (std::optional<CommunityError> error = decodeJson<CommunityError>(*reply.body)) {
                            logLine(textForLog(encodeJson(*error).value_or("{}")));
                            return completion(std::nullopt, std::move(error));
                        }
                }
                if (reply.status == 500) return completion(Projects{}, std::nullopt);
                completion(std::nullopt, failureErrorRecord(reply, badReplyDescription(reply)));
            });
}

void CommunityDatasLoader::getUserFavorites(int64_t userId, std::optional<uint64_t> page,
                                            ProjectsCompletion completion) {
    // Unlike the other project lists, this query carries no "vr" key.
    sendGet(installedRouteAddress(Route::userFavoritesList, userId), {{"page", pageText(page)}},
            jsonHeaders(), [completion = std::move(completion)](const Reply& reply) {
                if (completion) judgeList<CommunityProject>(reply, completion, true);
            });
}

void CommunityDatasLoader::getTags(const std::optional<std::string>& taxonomy, TagsCompletion completion) {
    // Here the completion runs before getTags returns, so a caller must be ready for its answer
    // during the call. `taxonomy` has no effect once a list is kept.
    if (tagList) {
        if (completion) completion(tagList, std::nullopt);
        return;
    }
    QueryPairs query;
    if (taxonomy) query.emplace_back("taxonomy", *taxonomy);
    sendGet(installedRouteAddress(Route::tags), query,
            requestHeaders(Authorization::none(), kJsonContent | kAcceptLanguage),
            [this, completion = std::move(completion)](const Reply& reply) {
                // The inner function may hold `completion` by reference because judgeList calls it
                // before this handler returns. `this` is captured too, so the loader must still
                // exist when the reply comes.
                judgeList<CommunityTagLocalized>(
                    reply,
                    [this, &completion](std::optional<Tags> list, std::optional<RequestError> error) {
                        // The list is copied before it is moved into the completion, which
                        // therefore already finds `tagList` filled, for instance for findTag. A
                        // failure leaves `tagList` as it was, so a later call can send the request
                        // again.
                        if (list) tagList = list;
                        if (completion) completion(std::move(list), std::move(error));
                    },
                    false);
            });
}

void CommunityDatasLoader::getAvatars(const std::string& token, AvatarsCompletion completion) {
    sendGet(installedRouteAddress(Route::avatars), {},
            requestHeaders(Authorization::caller(token), kAcceptJson | kJsonContent),
            [completion = std::move(completion)](const Reply& reply) {
                // The false makes a 500 a badReply here, so a caller can tell a failing service
                // from a user without avatars.
                if (completion) judgeList<Avatar>(reply, completion, false);
            });
}

} // namespace community
