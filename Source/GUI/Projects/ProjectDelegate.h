#pragma once
// What the projects header and its new-project tile tell the project browser: one message
// per control, each with the control tapped. Every message has an empty body, so a
// delegate overrides only what it answers; whoever holds a delegate does not own it.

namespace toolkit {
class Button;
class SegmentedControl;
} // namespace toolkit

namespace projects {

class NewProjectButton;

class ProjectDelegate {
public:
    virtual ~ProjectDelegate() = default;

    virtual void didTapAddNewProject(NewProjectButton* button) {}
    virtual void didTapImportButton(toolkit::Button* button) {}
    virtual void didTapFilterSegmentedControl(toolkit::SegmentedControl* control) {}
    virtual void didTapShareButton(toolkit::Button* button) {}
    virtual void didTapRenameProjectButton(toolkit::Button* button) {}
    virtual void didTapDuplicateButton(toolkit::Button* button) {}
    // New folder while selecting: a folder holding the selection.
    virtual void didTapAddNewFolder(toolkit::Button* button) {}
    // New folder while browsing: an empty one.
    virtual void didTapAddNewEmptyFolder(toolkit::Button* button) {}
    virtual void didTapRemoveFromRepositoryButton(toolkit::Button* button) {}
    virtual void didTapDeleteButton(toolkit::Button* button) {}
    virtual void didTapBackButton(toolkit::Button* button) {}
};

} // namespace projects
