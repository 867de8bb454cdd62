// The web view host driven by a fake view that delivers events in the order a browser
// engine does. One timeline records what the owner heard and what the loading label
// did, so the tests check order as well as content.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/HeadlessUiServices.h"
#include "Platform/LogCapture.h"
#include "Platform/Tests/PlatformTestSupport.h"
#include "Platform/UrlPolicy.h"
#include "Platform/WebViewHost.h"
#include "Platform/WebViewListener.h"

namespace {

using platform::UrlPolicy;
using platform::WebViewHost;
using Timeline = std::vector<std::string>;

// The loading label as the user would see it, written into the timeline.
class RecordingUi : public platform::HeadlessUiServices {
public:
    // The timeline is held by reference and must outlive this object. The owner writes to the same
    // one, which is what makes the order of their entries comparable.
    explicit RecordingUi(Timeline& timeline) : timeline_(timeline) {}
    void showLoadingPopup(const std::string& text) override { timeline_.push_back("label " + text); }
    void hideLoadingPopup() override { timeline_.push_back("hide"); }

private:
    Timeline& timeline_;
};

// An owner that answers the navigation question with its allow-list, as owners are meant to.
class RecordingOwner : public platform::WebViewListener {
public:
    RecordingOwner(Timeline& timeline, UrlPolicy policy) : timeline_(timeline), policy_(std::move(policy)) {}

    void onPageCommitted() override { timeline_.push_back("committed"); }
    void onPageFinished(const std::string& url) override { timeline_.push_back("finished " + url); }
    // The question itself is not recorded, so a refused navigation can leave the timeline empty.
    bool shouldLoadUrl(const std::string& url) override { return policy_.allowsUrl(url); }
    void onScriptCall(const std::string& name, const std::string& value) override {
        timeline_.push_back("script " + name + "=" + value);
        // The call comes last because it may destroy the host that is delivering this message. The
        // owner itself must survive it.
        if (onCall) onCall();
    }
    void onPageFailed() override { timeline_.push_back("failed"); }

    std::function<void()> onCall;

private:
    Timeline& timeline_;
    UrlPolicy policy_;
};

// A view with the behaviour of an engine: a navigation asks the policy first and runs
// only when allowed; commit and finish apply to the navigation in progress.
class FakeWebView : public WebViewHost {
public:
    using WebViewHost::WebViewHost;

    void createWebView() override {}
    // There is no cache here, so completion is reported at once, within the same call.
    void clearCacheWebView() override { cacheCleared(); }

    // A refused URL is only noted and changes no navigation state. An allowed one sets the state
    // and the URL before the host is told, so callbacks already see the navigation as pending.
    void navigate(const std::string& url) {
        if (policyForNavigationAction(url) == NavigationPolicy::Cancel) {
            cancelled.push_back(url);
            return;
        }
        pending_ = true;
        url_ = url;
        provisionalNavigationStarted(url_);
    }
    // Moves the navigation from pending to committed. Without a pending one it does nothing, so
    // tests may call it after a refused URL to show that no event follows.
    void commit() {
        if (!pending_) return;
        pending_ = false;
        committed_ = true;
        navigationCommitted();
    }
    // Needs a commit first and ends the navigation, so a second call reports nothing.
    void finish() {
        if (!committed_) return;
        committed_ = false;
        navigationFinished(url_);
    }
    void failBeforeCommit() {
        if (!pending_) return;
        pending_ = false;
        provisionalNavigationFailed();
    }
    // Applies only after a commit, whereas the failure above applies only before it. The host is
    // told through a different method in each case.
    void failAfterCommit() {
        if (!committed_) return;
        committed_ = false;
        navigationFailed();
    }
    void pinch(double scale) {
        // The factor takes effect only if the host permits zooming, so an unchanged zoom of 1
        // shows that it refused.
        if (allowsZoom()) zoom *= scale;
    }

    std::vector<std::string> cancelled;
    double zoom = 1;

private:
    std::string url_;
    bool pending_ = false;
    bool committed_ = false;
};

constexpr const char* kLoading = "Chargement...";
constexpr const char* kAllowedOrigin = "https://allowed.example";

// Members are built in the order declared: the label recorder and the owner need the timeline, and
// the view needs the owner. They are destroyed in reverse, so the view goes first. Moving a
// declaration can leave a reference to something not yet built.
class WebViewHostWithFakeView : public ::testing::Test {
protected:
    WebViewHostWithFakeView() { facade.setUiServices(&ui); }
    // The facade holds a plain pointer to the label recorder, which is destroyed before the
    // facade. Clearing it here, before any member goes, keeps that pointer from dangling.
    ~WebViewHostWithFakeView() override { facade.setUiServices(nullptr); }

    velmora_test::IsolatedEnvironment isolated;
    velmora_test::RecordingFacade facade;
    Timeline timeline;
    RecordingUi ui{timeline};
    RecordingOwner owner{timeline, UrlPolicy({"allowed.example"})};
    // The view has its own policy besides the owner's: the owner's answers navigation questions,
    // the view's checks who sends script messages.
    FakeWebView view{owner, kLoading, UrlPolicy({"allowed.example"})};
};

TEST_F(WebViewHostWithFakeView, AllowedPageShowsTheLabelUntilItFinishes) {
    view.navigate("https://allowed.example/x");
    EXPECT_EQ(timeline, (Timeline{"label Chargement..."}));
    view.commit();
    view.finish();
    EXPECT_EQ(timeline,
              (Timeline{"label Chargement...", "committed", "hide", "finished https://allowed.example/x"}));
}

// A blank page passes the policy and goes through commit and finish like any other, but no loading
// label is announced for it.
TEST_F(WebViewHostWithFakeView, BlankOrAbsentUrlShowsNoLabel) {
    view.navigate("about:blank");
    view.commit();
    view.finish();
    EXPECT_EQ(timeline, (Timeline{"committed", "hide", "finished about:blank"}));

    timeline.clear();
    // Called directly, since navigate would first put the empty URL to the policy and cancel it.
    view.provisionalNavigationStarted(""); // a view with no URL yet
    EXPECT_TRUE(timeline.empty());
}

TEST_F(WebViewHostWithFakeView, RefusedUrlIsCancelledAndNeverCommits) {
    // The first host is not listed. The second is, but over http, and the third is a file, so
    // neither has the https scheme that the policy requires.
    for (const char* url : {"https://evil.example/", "http://allowed.example/", "file:///etc/passwd"}) {
        view.navigate(url);
        view.commit();
        view.finish();
    }
    EXPECT_EQ(view.cancelled, (std::vector<std::string>{"https://evil.example/", "http://allowed.example/",
                                                        "file:///etc/passwd"}));
    EXPECT_TRUE(timeline.empty()); // no label, no commit, no finish
}

TEST_F(WebViewHostWithFakeView, FailuresHideTheLabelAndOnlyProvisionalOnesReachTheOwner) {
    view.navigate("https://allowed.example/down");
    view.failBeforeCommit();
    EXPECT_EQ(timeline, (Timeline{"label Chargement...", "hide", "failed"}));

    timeline.clear();
    view.navigate("https://allowed.example/cut");
    view.commit();
    view.failAfterCommit();
    // After a commit the owner has already heard about the page. A later failure only removes the
    // label, with no "failed" entry.
    EXPECT_EQ(timeline, (Timeline{"label Chargement...", "committed", "hide"}));
}

TEST_F(WebViewHostWithFakeView, RefusesZoomLinkPreviewsAndInvalidCertificates) {
    view.pinch(2.5);
    EXPECT_EQ(view.zoom, 1);
    EXPECT_FALSE(view.allowsLinkPreview());
    EXPECT_EQ(view.policyForNavigationResponse(), WebViewHost::NavigationPolicy::Allow);

    platform::ScopedLogCapture capture;
    EXPECT_FALSE(view.acceptsInvalidCertificate("https://allowed.example/", "self-signed"));
    EXPECT_TRUE(
        capture.contains(platform::kLogWarning,
                         "WebViewHost: refused the certificate of https://allowed.example/: self-signed"));
}

// The second message has "ratio" before "done", which is not alphabetical, so the calls must
// follow the order in the body. Values arrive as text, with true given as "1". Its sender is a
// sub-domain given as a full URL, which the policy accepts as well.
TEST_F(WebViewHostWithFakeView, TwoKeyMessageCallsTheOwnerOncePerKeyInOrder) {
    view.scriptMessageReceived(kAllowedOrigin, R"({"action":"open","count":3})");
    view.scriptMessageReceived("https://app.allowed.example/page", R"({"ratio":1.5,"done":true})");
    EXPECT_EQ(timeline,
              (Timeline{"script action=open", "script count=3", "script ratio=1.5", "script done=1"}));
}

TEST_F(WebViewHostWithFakeView, MessageFromAnOriginThePolicyRefusesCallsNothing) {
    platform::ScopedLogCapture capture;
    // The second name merely begins with the allowed one, and port 8443 differs from the default
    // 443. "about:blank" is refused here although it is a permitted navigation target.
    for (const char* origin :
         {"https://evil.example", "https://allowed.example.evil.net", "http://allowed.example",
          "https://allowed.example:8443", "null", "about:blank", ""}) {
        view.scriptMessageReceived(origin, R"({"action":"delete"})");
        EXPECT_TRUE(capture.contains(platform::kLogWarning,
                                     std::string("WebViewHost: dropped a script message from ") + origin +
                                         ", an origin the policy refuses"))
            << origin;
    }
    EXPECT_TRUE(timeline.empty());

    // An origin with a line break cannot forge a second log line.
    view.scriptMessageReceived("https://evil.example\nINFO - forged", "{}");
    // The line break must come out as "?", which keeps the whole message on one line.
    EXPECT_TRUE(capture.contains(platform::kLogWarning, "WebViewHost: dropped a script message from "
                                                        "https://evil.example?INFO - forged, an origin the "
                                                        "policy refuses"));
}

TEST_F(WebViewHostWithFakeView, BodiesTheReaderRefusesAreDroppedWithAWarning) {
    platform::ScopedLogCapture capture;
    // This body is well-formed JSON of 71,688 characters, so its size is the only reason to refuse
    // it.
    const std::string tooLarge = R"({"a":")" + std::string(70 * 1024, 'x') + R"("})";
    for (const std::string& body :
         {std::string(R"("open")"), std::string("[1,2]"), std::string(R"({"a":1,})"), tooLarge}) {
        view.scriptMessageReceived(kAllowedOrigin, body);
    }
    EXPECT_TRUE(timeline.empty());
    // Four bodies must give four warnings. The test stops here otherwise, because the next check
    // reads the first entry.
    ASSERT_EQ(capture.at(platform::kLogWarning).size(), 4u);
    EXPECT_EQ(
        capture.at(platform::kLogWarning)[0].text,
        "WebViewHost: dropped a script message from https://allowed.example: the body is not a JSON object");
}

TEST_F(WebViewHostWithFakeView, OwnerMayDestroyTheHostWhileAMessageIsDelivered) {
    auto host = std::make_unique<FakeWebView>(owner, kLoading, UrlPolicy({"allowed.example"}));
    // The pointer is captured by reference, so the first key's call destroys the host in the
    // middle of its own delivery. The second key must still arrive, so delivery cannot depend on
    // the host's members after a call. Resetting the empty pointer again then does nothing.
    owner.onCall = [&host] { host.reset(); };
    host->scriptMessageReceived(kAllowedOrigin, R"({"a":"1","b":"2"})");
    EXPECT_EQ(host, nullptr);
    EXPECT_EQ(timeline, (Timeline{"script a=1", "script b=2"}));
}

TEST_F(WebViewHostWithFakeView, ClearingTheCacheLogsDoneWhenFinished) {
    platform::ScopedLogCapture capture;
    view.clearCacheWebView();
    EXPECT_TRUE(capture.contains(platform::kLogInfo, "Done"));
}

} // namespace
