#pragma once
// The fixture of the community cells' tests: a window whose root view holds the views
// under test, and an image cache installed for the community views whose fetcher answers
// only when the test says so (its work runs on drain()).

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QUrl>
#include <memory>
#include <string>
#include <vector>

#include "GUI/Community/CommunityImageLoading.h"
#include "GUI/CommunityClient/Address.h"
#include "GUI/Toolkit/ImageCache.h"
#include "GUI/Toolkit/ImageFetcher.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/WorkQueue.h"

namespace community::testing {

class FakeImageFetcher : public toolkit::ImageFetcher {
public:
    struct Pending {
        QUrl url;
        Reply reply;
    };
    bool fetch(const QUrl& url, int64_t, Reply reply) override {
        requests.push_back({url, std::move(reply)});
        return true;
    }
    std::vector<Pending> requests;
};

// A PNG of one colour.
inline QByteArray pngOf(const QSize& size, const QColor& color) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

inline Address address(const std::string& text) {
    return *Address::fromText(text);
}

class CommunityCellTest : public toolkit::testing::UiTestApp {
protected:
    void SetUp() override {
        UiTestApp::SetUp();
        cache = std::make_unique<toolkit::ImageCache>(fetcher, work, folder.path());
        setCommunityImageCache(cache.get());
        root = new toolkit::ViewController();
        window(QSize(600, 600), root);
    }
    void TearDown() override {
        setCommunityImageCache(nullptr);
        UiTestApp::TearDown();
        cache.reset();
    }
    // Runs the cache's disk reads, decoding and scaling until none is left.
    void runWork() {
        while (work.drain() > 0) {
        }
    }
    // Answers the fetch of `url` with `body`, then runs what follows.
    void answer(const QString& url, const QByteArray& body) {
        runWork();
        for (auto& pending : fetcher.requests)
            if (pending.url == QUrl(url) && pending.reply) {
                auto reply = std::move(pending.reply);
                pending.reply = nullptr;
                reply(body, {});
            }
        runWork();
    }
    QStringList fetchedUrls() {
        runWork();
        QStringList urls;
        for (const auto& pending : fetcher.requests) urls << pending.url.toString();
        return urls;
    }

    QTemporaryDir folder;
    FakeImageFetcher fetcher;
    toolkit::FakeWorkQueue work;
    std::unique_ptr<toolkit::ImageCache> cache;
    toolkit::ViewController* root = nullptr;
};

} // namespace community::testing
