#pragma once
// The fixture of the panels' tests, the recording bridge: the UI fixture (UiTestApp: fake
// clock, Immediate animations) with the bridge's recording doubles as the app shell's
// core, so that the global `app` the panels call is the RecordingApplication, and a
// RecordingToolDelegate. The doubles' calls and the delegate's operations go to one
// CallLog in the order made; what the panels read comes from the doubles' scripted
// answers and is not logged. host() is a shown window's root view to build panels in.
//
// Later panel and editor tests extend it (other delegates share callLog).

#include <QSize>
#include <QWidget>
#include <string>
#include <vector>

#include "GUI/AppShell/AppGlobals.h"
#include "GUI/Bindings/Testing/CallLog.h"
#include "GUI/Bindings/Testing/RecordingWrappers.h"
#include "GUI/EditorPanels/Tests/Testing/RecordingBrowserDelegate.h"
#include "GUI/EditorPanels/Tests/Testing/RecordingContextualMenuDelegate.h"
#include "GUI/EditorPanels/Tests/Testing/RecordingDirectionalPadDelegate.h"
#include "GUI/EditorPanels/Tests/Testing/RecordingHomeBarDelegate.h"
#include "GUI/EditorPanels/Tests/Testing/RecordingSettingsDelegate.h"
#include "GUI/EditorPanels/Tests/Testing/RecordingToolDelegate.h"
#include "GUI/Toolkit/Testing/UiTestApp.h"

namespace editorpanels::testing {

class RecordingBridge : public toolkit::testing::UiTestApp {
protected:
    void SetUp() override;
    void TearDown() override;

    // The core the globals adopt: the recording doubles.
    virtual shell::CoreObjects makeCore();

    // The RecordingApplication behind `app`; its `answers` script what the panels read.
    bindings::testing::RecordingApplication& core() const;
    // The root view of a shown window of `size` points (made on first use).
    QWidget* host(QSize size = QSize(600, 300));

    // The lines logged so far, and an empty log after.
    std::vector<std::string> calls() { return callLog.take(); }

    bindings::testing::CallLog callLog;
    RecordingToolDelegate toolDelegate{callLog};
    RecordingDirectionalPadDelegate padDelegate{callLog};
    RecordingContextualMenuDelegate menuDelegate{callLog};
    RecordingHomeBarDelegate homeDelegate{callLog};
    RecordingSettingsDelegate settingsDelegate{callLog};
    RecordingBrowserDelegate browserDelegate{callLog};

private:
    QWidget* host_ = nullptr;
};

} // namespace editorpanels::testing
