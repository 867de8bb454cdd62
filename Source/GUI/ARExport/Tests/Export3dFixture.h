#pragma once
// The fixture of the 3D export screen's tests: the recording bridge (the bridge's doubles
// as `app`, one CallLog), a fake share sheet the screen shares to, and the screen in a
// navigation stack as the editor presents it, driven by real clicks.

#include <QSize>
#include <QString>

#include "GUI/ARExport/Export3dView.h"
#include "GUI/ARExport/Export3dViewController.h"
#include "GUI/EditorPanels/Tests/Testing/RecordingBridge.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/BarButtonItem.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/FakeShareSheet.h"
#include "GUI/Toolkit/FileDialog.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/Presenter.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/Testing/Events.h"
#include "GUI/Toolkit/Texts.h"

namespace arexport::testing {

class Export3dFixture : public editorpanels::testing::RecordingBridge {
public:
    // Public: the tests' tables of steps call them on the fixture.
    // The screen, shown in a window of `size` points in its navigation stack.
    Export3dViewController* show(QSize size = QSize(1024, 768)) {
        screen = new Export3dViewController();
        screen->setShareSheet(&sheet);
        window(size, new toolkit::NavigationController(screen));
        settle();
        return screen;
    }

    void tap(toolkit::Button* button) {
        toolkit::testing::tap(button);
        settle();
    }
    void choosePrinting() { tap(screen->print3dView()->selectedButton()); }
    void chooseWith() { tap(screen->print3dView()->withSelectedButton()); }
    void chooseWithout() { tap(screen->print3dView()->withoutSelectedButton()); }
    void chooseBricks() { tap(screen->lego3dView()->selectedButton()); }
    void exportNow() { tap(screen->exportButton()); }

    // The message of the error alert shown last, after checking its title and button;
    // the alert is closed. "" when no alert was shown.
    QString takeErrorMessage() {
        if (alerts().alerts().isEmpty()) return {};
        const auto record = *alerts().last();
        EXPECT_EQ(record.title, toolkit::Texts::get(Export3dViewController::kErrorTitleText));
        EXPECT_EQ(record.actions.size(), 1);
        alerts().press(toolkit::Texts::get(Export3dViewController::kErrorButtonText));
        advance(toolkit::Presenter::kAlertDuration + 0.1);
        alerts().clear();
        return record.message;
    }

    static bool marked(const toolkit::Button* button) { return !button->shownImageSize().isEmpty(); }

    toolkit::FakeFileDialog dialog;
    toolkit::FakeShareSheet sheet{dialog};
    Export3dViewController* screen = nullptr;
};

} // namespace arexport::testing
