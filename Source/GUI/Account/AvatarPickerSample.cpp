// The screenshot harness's sample of the avatar picker: the special row and three series,
// some avatars locked (faded, with the lock mark), as the root of a navigation stack, as
// the screens that open it present it. The pictures come from an image cache of the
// sample's own whose fetcher draws each one at once, so no network is involved.
#include <QBuffer>
#include <QPainter>
#include <memory>

#include "GUI/Account/AvatarPickerViewController.h"
#include "GUI/Community/CommunityImageLoading.h"
#include "GUI/Toolkit/ImageCache.h"
#include "GUI/Toolkit/ImageFetcher.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/Window.h"
#include "GUI/Toolkit/WorkQueue.h"

namespace account {

namespace avatar_picker_sample {

// A face in a colour taken from the address.
class DrawingFetcher : public toolkit::ImageFetcher {
public:
    bool fetch(const QUrl& url, int64_t, Reply reply) override {
        QImage image(280, 280, QImage::Format_ARGB32);
        image.fill(QColor::fromHsv(int(qHash(url.toString()) % 360), 110, 235));
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromHsv(int(qHash(url.path()) % 360), 170, 140));
        painter.drawEllipse(QRectF(80, 50, 120, 120));
        painter.drawRoundedRect(QRectF(50, 180, 180, 140), 60, 60);
        painter.end();
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        reply(bytes, {});
        return true;
    }
};

// Runs the work and its completion at once, on the main thread.
class ImmediateWorkQueue : public toolkit::WorkQueue {
public:
    void submit(Work work, Completion completion) override {
        work();
        if (completion) completion();
    }
};

void installSampleImages() {
    static DrawingFetcher fetcher;
    static ImmediateWorkQueue work;
    static toolkit::ImageCache cache(fetcher, work, QString());
    community::setCommunityImageCache(&cache);
}

community::Avatar avatar(const std::string& id, std::optional<bool> unlocked, std::optional<bool> special,
                         std::optional<std::string> serie, std::optional<int64_t> rank,
                         std::optional<int64_t> percent = std::nullopt) {
    community::Avatar made;
    made.id = id;
    made.imageUrl = community::Address::fromText("https://avatars.velmora.example/" + id + ".png");
    made.isUnlocked = unlocked;
    made.isSpecial = special;
    made.serie = std::move(serie);
    made.rankUnlockValue = rank;
    made.trophyUnlockPercent = percent;
    return made;
}

std::vector<community::Avatar> sampleCatalogue() {
    return {
        avatar("special_gold_01", true, true, std::nullopt, std::nullopt, 0),
        avatar("special_gold_02", false, true, std::nullopt, std::nullopt, 50),
        avatar("special_gold_03", false, true, std::nullopt, std::nullopt, 100),
        avatar("robot_blue_01", true, false, "robot", 1),
        avatar("robot_blue_02", true, false, "robot", 2),
        avatar("robot_blue_03", false, false, "robot", 3),
        avatar("robot_blue_04", false, false, "robot", 4),
        avatar("animal_fox_01", true, false, "animal", 1),
        avatar("animal_fox_02", false, false, "animal", 3),
        avatar("animal_fox_03", false, false, "animal", 5),
        avatar("plant_fern_01", true, false, "plant", 1),
        avatar("plant_fern_02", true, false, "plant", 2),
        avatar("plant_fern_03", false, false, "plant", 4),
    };
}

void showPicker(toolkit::Window& window) {
    installSampleImages();
    auto* picker = new AvatarPickerViewController;
    window.setRootViewController(new toolkit::NavigationController(picker));
    picker->loadViewIfNeeded();
    picker->handleAvatarList(sampleCatalogue(), std::nullopt);
}

const toolkit::ScreenRegistry::SampleRegistration kPicker(QStringLiteral("AvatarPicker"), showPicker);

} // namespace avatar_picker_sample

} // namespace account
