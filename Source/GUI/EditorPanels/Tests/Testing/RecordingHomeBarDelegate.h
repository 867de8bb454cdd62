/*
 * Declares a delegate that a home bar can call through the HomeBarDelegate interface while a test
 * reads the outcome from a CallLog. The overrides share one protected helper, which combines the
 * name, the operation and the sender into a line.
 */
#pragma once
// A HomeBarDelegate that writes every operation it gets into a CallLog, as "<name>
// <operation> <sender's object name>" ("home didTapImportPlanButton importPlanButton.button").

#include <string>

#include "GUI/Bindings/Testing/CallLog.h"
#include "GUI/EditorPanels/HomeBarDelegate.h"

namespace editorpanels::testing {

class RecordingHomeBarDelegate : public HomeBarDelegate {
public:
    // The default name lets the constructor take a log alone, so explicit is needed to stop a
    // CallLog from turning into a delegate implicitly.
    explicit RecordingHomeBarDelegate(bindings::testing::CallLog& log, std::string name = "home");

    void didTapMenuButton(toolkit::Button* sender) override;
    void didTapCloseButton(toolkit::Button* sender) override;
    void didTapMenuBackButton(toolkit::Button* sender) override;
    void didBackToProjectsMenu(toolkit::Button* sender) override;
    void didTapImportPlanButton(toolkit::Button* sender) override;
    void didTapImportShareButton(toolkit::Button* sender) override;
    void didTapVrButton(toolkit::Button* sender) override;
    void didTapSettingsButton(toolkit::Button* sender) override;
    void didTapHelpButton(toolkit::Button* sender) override;
    void didTapShareInCommunityButton(toolkit::Button* sender) override;
    void didTapShareProjectButton(toolkit::Button* sender) override;
    void didTapShareScreenshotButton(toolkit::Button* sender) override;
    void didTapPrintButton(toolkit::Button* sender) override;
    void didTapExport3dButton(toolkit::Button* sender) override;
    void didTapArProjectButton(toolkit::Button* sender) override;
    void didTapSelectedButton(toolkit::Button* sender) override;
    void didTapWithSelectedButton(toolkit::Button* sender) override;
    void didTapWithoutSelectedButton(toolkit::Button* sender) override;

protected:
    // Protected, so that a subclass can log further operations in the same form. Accepts a null
    // sender.
    void note(const std::string& operation, toolkit::Button* sender);

    // Not owned. Being a reference, it is bound once and cannot be pointed at another log later.
    bindings::testing::CallLog& log_;
    std::string name_;
};

} // namespace editorpanels::testing
