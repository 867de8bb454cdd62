#pragma once
// The photo view's tests: a window whose root screen holds a TakePhotoView over the test
// camera (both cameras at first; a test may take them away or make an input fail before
// setup), a recording ScreenshotDelegate, and the photo notifications counted on the
// default centre.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GUI/AppShell/AppNotifications.h"
#include "GUI/EditorPanels/TakePhotoView.h"
#include "GUI/Projects/ScreenshotDelegate.h"
#include "GUI/Toolkit/FakeCameraService.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/NotificationCenter.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"
#include "GUI/Toolkit/ViewController.h"

namespace editorpanels::testing {

// Each operation with the button it came with: "back closeButton", "photo takeButton".
class RecordingPhotoDelegate : public projects::ScreenshotDelegate {
public:
    void didTapTakeBackButton(QAbstractButton* button) override { note("back", button); }
    void didTapTakePhotoButton(QAbstractButton* button) override { note("photo", button); }

    std::vector<std::string> messages;

private:
    void note(const char* name, QAbstractButton* button) {
        messages.push_back(std::string(name) + " " + (button ? button->objectName().toStdString() : "null"));
    }
};

class PhotoViewFixture : public toolkit::testing::UiTestApp {
protected:
    void SetUp() override {
        UiTestApp::SetUp();
        for (const char* name :
             {shell::notifications::kDidPlanPhotoTaken, shell::notifications::kDidTexturePhotoTaken}) {
            const QString key = QString::fromLatin1(name);
            toolkit::NotificationCenter::defaultCenter().observe(
                key, &observer_, [this, key](const QVariantMap&) { ++posted[key]; });
        }
    }

    // A shown window of `size` holding a screen with the photo view filling it; setup has
    // not run. `camera` points at the view's test camera.
    TakePhotoView* makeView(QSize size = QSize(375, 667)) {
        screen = new toolkit::ViewController();
        screen->setObjectName(QStringLiteral("Editor"));
        window(size, screen);
        auto fake = std::make_unique<toolkit::FakeCameraService>();
        camera = fake.get();
        photoView = new TakePhotoView(std::move(fake), screen);
        toolkit::pinEdges(photoView, screen);
        photoView->setDelegate(&delegate);
        photoView->setSuperViewController(screen);
        photoView->show();
        settle();
        return photoView;
    }

    // How often each photo notification was posted.
    int postedCount(const char* name) { return posted[QString::fromLatin1(name)]; }

    RecordingPhotoDelegate delegate;
    QPointer<toolkit::ViewController> screen;
    QPointer<TakePhotoView> photoView;
    toolkit::FakeCameraService* camera = nullptr;
    std::map<QString, int> posted;

private:
    QObject observer_;
};

} // namespace editorpanels::testing
