#pragma once
// The new-project tile at the start of the projects header: a rounded card in the second
// theme colour with a green round plus and the "new project" text, under the standard
// shadow. A click logs the analytics event kClickEvent, then tells the delegate (the
// header, which forwards it to the browser) with the tile itself.
//
// Owned by its parent; the delegate is not owned. Main thread.

#include <QSize>

#include "GUI/Toolkit/StyledView.h"

class QLabel;

namespace toolkit {
class Button;
class TapRecognizer;
} // namespace toolkit

namespace projects {

class ProjectDelegate;

class NewProjectButton : public toolkit::StyledView {
    Q_OBJECT
public:
    static constexpr const char* kClickEvent = "New_project_button_clicked";
    static constexpr const char* kTitleKey = "PROJECTS_MENU_NEW_PROJECT_DEFAULT_NAME";
    static constexpr const char* kPlusSymbol = "plus";
    static constexpr double kCornerRadius = 7;
    static constexpr double kPlusSide = 26;
    static constexpr double kPadding = 8;

    explicit NewProjectButton(QWidget* parent = nullptr);

    ProjectDelegate* delegate() const { return delegate_; }
    void setDelegate(ProjectDelegate* delegate) { delegate_ = delegate; }

    toolkit::Button* plusImage() const { return plusImage_; }
    QLabel* newLabel() const { return newLabel_; }
    toolkit::TapRecognizer* tap() const { return tap_; }

    // The tap's action.
    void handleNewProject();

    QSize sizeHint() const override;

private:
    void setupView();

    toolkit::Button* plusImage_;
    QLabel* newLabel_;
    toolkit::TapRecognizer* tap_ = nullptr;
    ProjectDelegate* delegate_ = nullptr;
};

} // namespace projects
