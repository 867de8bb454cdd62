#pragma once
// The editor's layout tests: the editor presented over the recording doubles on a device
// profile of the test's choosing, with short names for its panels.

#include <gtest/gtest.h>

#include <QSize>
#include <optional>
#include <string>
#include <vector>

#include "GUI/Editor/BuildViewController.h"
#include "GUI/Editor/Testing/EditorTestApp.h"
#include "GUI/Toolkit/CollectionView.h"
#include "GUI/Toolkit/DeviceProfile.h"
#include "GUI/Toolkit/Testing/Events.h"

namespace editor::testing {

class BuildViewFixture : public EditorTestApp {
protected:
    using Lines = std::vector<std::string>;
    using Idiom = toolkit::DeviceProfile::Idiom;

    void SetUp() override {
        EditorTestApp::SetUp();
        app = recordingApp();
        ASSERT_NE(app, nullptr);
    }

    // A known device, upright unless said otherwise.
    static void useDevice(Idiom idiom, int nativeHeight,
                          int orientation = toolkit::DeviceProfile::kOrientationPortrait) {
        const std::optional<toolkit::DeviceProfile::Values> values =
            toolkit::DeviceProfile::device(idiom, nativeHeight, orientation);
        ASSERT_TRUE(values.has_value());
        toolkit::DeviceProfile::current().set(*values);
    }

    // The editor presented in a window of `size` points, laid out, the log emptied.
    BuildViewController& open(QSize size) {
        BuildViewController* screen = openEditor(size);
        EXPECT_NE(screen, nullptr);
        editorScreen = screen;
        settle();
        callLog.clear();
        return *screen;
    }

    const BuildViewOutlets& ui() const { return editorScreen->outlets(); }
    // The browser's grid.
    toolkit::CollectionView& grid() { return *ui().browserCollectionView; }

    // A tap on `widget` (a fatal failure when there is none), the events it posts handled,
    // then `seconds` of the clock for what it animates.
    void tapWidget(QWidget* widget, double seconds = 0) {
        ASSERT_NE(widget, nullptr);
        toolkit::testing::tap(widget);
        settle();
        if (seconds > 0) advance(seconds);
    }

    // The lines of the log that begin with one of `prefixes`, in order; the log emptied.
    Lines take(std::initializer_list<const char*> prefixes) {
        Lines kept;
        for (const std::string& line : callLog.take())
            for (const char* prefix : prefixes)
                if (line.rfind(prefix, 0) == 0) {
                    kept.push_back(line);
                    break;
                }
        return kept;
    }

    bindings::testing::RecordingApplication* app = nullptr;
    BuildViewController* editorScreen = nullptr;
};

} // namespace editor::testing
