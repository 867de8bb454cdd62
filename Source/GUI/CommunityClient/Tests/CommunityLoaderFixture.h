/*
 * Gives loader tests one way to make a call and read its result as text. A test hands run() a
 * starter; run() passes it an Outcome, the starter gives the loader a completion from recorder(),
 * projects() or marked() that writes into it, and run() pumps queue_ until an entry appears. These
 * completions hold the Outcome by reference, so it has to outlive them, and run() settles the
 * queue before its own goes out of scope. Requests are then read from server_ and log lines from
 * log_, which gathers over several calls until a test clears its entries.
 */
#pragma once
// The community loader against the stand-in service: a loader of the test's own, the
// client's log lines captured, and helpers that make one call and turn what its
// completion received into a short text ("[1,2] | -", "none | badReply: HTTP status 404"),
// checking that it came once, after the call returned, on this thread.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "CommunityHttpFixture.h"
#include "GUI/CommunityClient/CommunityDatasLoader.h"
#include "Platform/LogCapture.h"

namespace community::testing {

inline std::string errorSummary(const std::optional<RequestError>& error) {
    if (!error) return "-";
    // Indexed by the numeric value of kind, so the names must keep the order of that enum and
    // cover its values; a kind without a name here would read past the end of the array.
    const char* kinds[] = {"offline", "timedOut", "cannotConnect", "tooLarge",
                           "tls",     "other",    "badReply",      "cancelled"};
    return std::string(kinds[static_cast<int>(error->kind)]) + ": " + error->description;
}
// Code 404 with message "m" reads "community 404: m"; a record with neither reads "community (no
// code): (no message)".
inline std::string errorSummary(const std::optional<CommunityError>& error) {
    if (!error) return "-";
    return "community " + (error->code ? std::to_string(*error->code) : std::string("(no code)")) + ": " +
           error->message.value_or("(no message)");
}
// The idOf overloads are what listSummary needs from a record type; listing another type takes one
// more overload.
inline std::string idOf(const CommunityProject& project) {
    return std::to_string(project.id);
}
inline std::string idOf(const CommunityTagLocalized& tag) {
    return tag.id;
}
inline std::string idOf(const Avatar& avatar) {
    return avatar.id;
}
// An absent list reads "none" and an empty one "[]", so tests can tell the two apart.
template <class R> std::string listSummary(const std::optional<std::vector<R>>& list) {
    if (!list) return "none";
    std::string text = "[";
    for (size_t i = 0; i < list->size(); ++i) text += (i ? "," : "") + idOf((*list)[i]);
    return text + "]";
}

class CommunityLoaderFixture : public CommunityHttpFixture {
protected:
    // recorder() and marked() add one entry to both vectors each time they run, so a completion
    // that runs twice shows as two entries.
    struct Outcome {
        std::vector<std::string> received;
        std::vector<std::thread::id> threads;
    };

    // A completion of a list and an error that records into `outcome`.
    template <class R, class E> static auto recorder(Outcome& outcome) {
        return [&outcome](std::optional<std::vector<R>> list, std::optional<E> error) {
            outcome.threads.push_back(std::this_thread::get_id());
            outcome.received.push_back(listSummary(list) + " | " + errorSummary(error));
        };
    }
    static CommunityDatasLoader::ProjectsCompletion projects(Outcome& outcome) {
        return recorder<CommunityProject, RequestError>(outcome);
    }
    static CommunityDatasLoader::MarkCompletion marked(Outcome& outcome) {
        return [&outcome](bool success, std::optional<std::string> text) {
            outcome.threads.push_back(std::this_thread::get_id());
            outcome.received.push_back(std::string(success ? "yes" : "no") + " | " + text.value_or("-"));
        };
    }

    // Runs `start`, pumps until one completion came and on until nothing more can come;
    // the one summary.
    template <class Start> std::string run(Start start) {
        Outcome outcome;
        start(outcome);
        // Nothing has been pumped yet, so an entry at this point means that the completion ran
        // synchronously.
        EXPECT_TRUE(outcome.received.empty()) << "completed inside the call";
        EXPECT_TRUE(velmora_test::pumpUntil(queue_, [&] { return !outcome.received.empty(); }));
        settle();
        EXPECT_EQ(outcome.received.size(), 1u) << "the completion runs exactly once";
        for (const std::thread::id thread : outcome.threads) EXPECT_EQ(thread, std::this_thread::get_id());
        // The checks above do not end the function, so an empty record is handled here with a text
        // that cannot be mistaken for a summary.
        return outcome.received.empty() ? std::string("(nothing)") : outcome.received.front();
    }

    // Keeps only entries written from CommunityLog.cpp, so exact comparisons are not disturbed by
    // lines from elsewhere.
    std::vector<std::string> clientLines() const {
        std::vector<std::string> lines;
        for (const platform::LogEntry& entry : log_.entries)
            if (entry.file == "CommunityLog.cpp") lines.push_back(entry.text);
        return lines;
    }
    // Searches the entries whatever file wrote them, unlike clientLines(), so a secret that leaks
    // through another source is found too.
    bool logMentions(const std::string& text) const {
        for (const platform::LogEntry& entry : log_.entries)
            if (entry.text.find(text) != std::string::npos) return true;
        return false;
    }
    FakeCommunityServer::Request lastRequest() const {
        const std::vector<FakeCommunityServer::Request> all = server_.requests();
        return all.empty() ? FakeCommunityServer::Request{} : all.back();
    }
    // Adds up comparisons, each 0 or 1. The path is compared without its query, so calls that
    // differ only in their pairs count together.
    size_t requestsTo(const std::string& path) const {
        size_t count = 0;
        for (const FakeCommunityServer::Request& request : server_.requests()) count += request.path == path;
        return count;
    }
    static std::string addressOf(Route route) { return installedRouteAddress(route); }

    // Without a name, the id doubles as the display name.
    static CommunityTagLocalized tag(const std::string& id, const std::string& name = "") {
        return CommunityTagLocalized{id, "cat.style", name.empty() ? id : name};
    }
    static CommunityProject project(int64_t id) {
        CommunityProject p;
        p.id = id;
        return p;
    }

    CommunityDatasLoader loader_;
    // Declared after loader_, so capturing starts once the loader exists and stops before it is
    // destroyed.
    platform::ScopedLogCapture log_;
};

} // namespace community::testing
