#pragma once
// The account calls against the stand-in service: a stored session holding a token, the
// texts the calls look up, the client's log lines captured, and a helper that makes one
// call and collects what its completion received (as a short text or the failure), how
// often and on which thread.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "CommunityHttpFixture.h"
#include "GUI/CommunityClient/AccountCalls.h"
#include "GUI/CommunityClient/Tests/Support/TestSession.h"
#include "Platform/LogCapture.h"
#include "ScopedTexts.h"

namespace community::testing {

// What a completion received: a short text of the record ("user 7", "token abc",
// "actif 1", "activities 2", "trophies 1"; the password reset "true" or "false: <text>"),
// or the failure.
using Received = std::variant<std::string, CommunityError>;

inline std::string describe(const CommunityToken& token) {
    return "token " + token.token.value_or("(none)");
}
inline std::string describe(const CommunityUser& user) {
    return "user " + std::to_string(user.id);
}
inline std::string describe(int64_t actif) {
    return "actif " + std::to_string(actif);
}
inline std::string describe(const std::vector<CommunityActivity>& list) {
    return "activities " + std::to_string(list.size());
}
inline std::string describe(const std::vector<Trophy>& list) {
    return "trophies " + std::to_string(list.size());
}

inline CommunityError failure(std::optional<int64_t> code, std::string message) {
    CommunityError error;
    error.code = code;
    error.message = std::move(message);
    return error;
}

class AccountCallsFixture : public CommunityHttpFixture {
protected:
    static constexpr const char* kStoredToken = "stored.session.token";
    static constexpr const char* kErrorOccurred = "Something went wrong.";
    static constexpr const char* kNoInternet = "You are offline.";

    void SetUp() override {
        CommunityHttpFixture::SetUp();
        ASSERT_TRUE(session_.session().setVmraToken(kStoredToken));
    }

    struct Outcome {
        std::vector<Received> received;
        std::vector<std::thread::id> threads;
    };

    // A completion of `T` that records into `outcome`.
    template <class T> static AccountCompletion<T> recorder(Outcome& outcome) {
        return [&outcome](AccountResult<T> result) {
            outcome.threads.push_back(std::this_thread::get_id());
            if (const T* value = std::get_if<T>(&result))
                outcome.received.emplace_back(describe(*value));
            else
                outcome.received.emplace_back(std::get<CommunityError>(result));
        };
    }
    static PasswordResetCompletion resetRecorder(Outcome& outcome) {
        return [&outcome](bool success, std::optional<std::string> alert) {
            outcome.threads.push_back(std::this_thread::get_id());
            std::string text = success ? "true" : "false";
            if (alert) text += ": " + *alert;
            outcome.received.emplace_back(text);
        };
    }

    // Runs `start` with `outcome`, then pumps until one completion came and on until nothing
    // more can come; checks that it came once, after the call returned, on this thread. The
    // one value.
    template <class Start> Received run(Start start) {
        Outcome outcome;
        start(outcome);
        EXPECT_TRUE(outcome.received.empty()) << "completed inside the call";
        EXPECT_TRUE(velmora_test::pumpUntil(queue_, [&] { return !outcome.received.empty(); }));
        settle();
        EXPECT_EQ(outcome.received.size(), 1u) << "the completion runs exactly once";
        for (const std::thread::id thread : outcome.threads) EXPECT_EQ(thread, std::this_thread::get_id());
        return outcome.received.empty() ? Received(std::string("(nothing)")) : outcome.received.front();
    }

    // The client's own lines (the calls' and the request layer's), in order.
    std::vector<std::string> clientLines() const {
        std::vector<std::string> lines;
        for (const platform::LogEntry& entry : log_.entries)
            if (entry.file == "CommunityLog.cpp") lines.push_back(entry.text);
        return lines;
    }

    // The address of `route` under the installed base address.
    static std::string addressOf(Route route) { return installedClientServices()->routes->address(route); }

    TestSession session_;
    ScopedTexts texts_{{"ALERT_ERROR_OCCURED_DESCRITPION", kErrorOccurred},
                       {"ERROR_POPUP_NO_INTERNET_DESCRIPTION", kNoInternet},
                       {"PROFILE_TOKEN_EXPIRED_ERROR", "Your session has expired."},
                       {"GALLERY_CONNECT_TIMEOUT", "The server does not answer."},
                       {"lang_id", "en"}};
    platform::ScopedLogCapture log_;
};

} // namespace community::testing
