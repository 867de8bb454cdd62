#pragma once
// The screenshot overlay's test doubles: a recording project manager whose shutter writes
// fixture JPEGs (one per scripted shot, a size and a colour, numbered as the core numbers
// them) into a folder and answers their paths, and a recording ScreenshotDelegate.

#include <QAbstractButton>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSize>
#include <QString>
#include <deque>
#include <string>
#include <vector>

#include "GUI/Bindings/Testing/RecordingProjectManager.h"
#include "GUI/Projects/ScreenshotDelegate.h"

namespace projects::testing {

class JpegWritingProjectManager : public bindings::testing::RecordingProjectManager {
public:
    struct Shot {
        QSize pixels;
        QColor color;
        // Written as it is, in place of a JPEG (a file that is no image), when not empty.
        QByteArray bytes;
    };

    JpegWritingProjectManager(bindings::testing::CallLog& log, QString folder)
        : RecordingProjectManager(log), folder_(std::move(folder)) {}

    // The next shutters' files; once they are used up, the shutter answers
    // answers.screenshot (empty: the folder could not be made).
    std::deque<Shot> shots;

    std::string takeScreenshotForImageLibrary() override {
        note("takeScreenshotForImageLibrary");
        if (shots.empty()) return answers.screenshot;
        const Shot shot = shots.front();
        shots.pop_front();
        const QString path = QDir(folder_).filePath(
            QStringLiteral("Screenshot_%1.jpg").arg(written_++, 6, 10, QLatin1Char('0')));
        if (!shot.bytes.isEmpty()) {
            QFile file(path);
            if (file.open(QIODevice::WriteOnly)) file.write(shot.bytes);
        } else {
            QImage image(shot.pixels, QImage::Format_RGB32);
            image.fill(shot.color);
            image.save(path, "JPEG", 95);
        }
        return path.toStdString();
    }

private:
    QString folder_;
    int written_ = 0;
};

struct ScreenshotMessage {
    std::string name;
    QAbstractButton* sender = nullptr;
    std::vector<QImage> images;
    bool flag = false;
};

class RecordingScreenshotDelegate : public ScreenshotDelegate {
public:
    void didTapContinueButton(QAbstractButton* button, const std::vector<QImage>& imageList,
                              bool isCallForCommunitySharing) override {
        messages.push_back({"continue", button, imageList, isCallForCommunitySharing});
    }
    void didTapScreenshotViewerButton(QAbstractButton* button, const std::vector<QImage>& imageList,
                                      bool isCallForCommunitySharing) override {
        messages.push_back({"viewer", button, imageList, isCallForCommunitySharing});
    }
    void didTapScreenshotTakeButton(QAbstractButton* button) override {
        messages.push_back({"take", button, {}, false});
    }
    void didTapScreenshotCloseButton(QAbstractButton* button, bool isCallForCommunitySharing) override {
        messages.push_back({"close", button, {}, isCallForCommunitySharing});
    }

    std::vector<std::string> names() const {
        std::vector<std::string> all;
        for (const ScreenshotMessage& message : messages) all.push_back(message.name);
        return all;
    }

    std::vector<ScreenshotMessage> messages;
};

} // namespace projects::testing
