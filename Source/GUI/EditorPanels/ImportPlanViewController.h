#pragma once
// The plan-import screen: a picture of a floor plan under two coloured markers that the
// user drags onto two points of the plan whose real distance is known, and a field for
// that distance. On validation the screen works out the real width and height of the
// whole picture from the typed distance and the markers' distance on screen, and hands
// the picture's file, the two sizes and its orientation to the core, which puts it under
// the current storey at that size as one step of the history.
//
// The editor sets `image`, `orientation`, `delegate` and, when the picture has a file,
// `imagePath`, then presents the screen in a navigation stack. The screen passes the core
// only the file it was given: the core deletes the file once read, and the editor gives
// a copy it made for this (a staged pick or its photo file).
//
// The measured distance runs between the facing top corners of the two markers (the left
// one's top-right, the other's top-left). A distance that is not a number above zero,
// markers that touch, or a picture without a file are refused with an alert, and the
// screen stays. The close button asks before leaving without an import.
//
// Registered as "ImportPlanViewController". Owned by whoever presents it; main thread.

#include <QImage>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <optional>

#include "GUI/AppShell/Navigation.h"
#include "GUI/EditorPanels/DistanceLine.h"
#include "GUI/EditorPanels/ImportPlanDelegate.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/ImageView.h"
#include "GUI/Toolkit/PanRecognizer.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/TextField.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/ViewController.h"

namespace editorpanels {

class ImportPlanViewController : public toolkit::ViewController, public shell::DismissHook {
    Q_OBJECT
public:
    static constexpr const char* kScreenName = "ImportPlanViewController";

    static constexpr toolkit::TextKey kTitle{"MAIN_BAR_IMPORT_PLAN_TOOLTIP"};
    static constexpr toolkit::TextKey kValidateTitle{"IMPORT_PLAN_VALIDATE_BUTTON"};
    static constexpr toolkit::TextKey kDescriptionText{"IMPORT_PLAN_DESCRIPTION"};
    static constexpr toolkit::TextKey kDistanceText{"IMPORT_PLAN_DISTANCE_LABEL"};
    static constexpr toolkit::TextKey kLeaveTitle{"IMPORT_PLAN_ALERT_TITLE"};
    static constexpr toolkit::TextKey kLeaveMessage{"IMPORT_PLAN_ALERT_DESCRIPTION"};
    static constexpr toolkit::TextKey kYesTitle{"ALERT_BUTTON_YES"};
    static constexpr toolkit::TextKey kNoTitle{"ALERT_BUTTON_NO"};
    static constexpr toolkit::TextKey kInvalidDistanceMessage{"IMPORT_PLAN_INVALID_DISTANCE"};
    static constexpr toolkit::TextKey kNoImageFileMessage{"IMPORT_PLAN_NO_IMAGE_FILE"};

    // The markers: their side, corner radius and white border; where they start from the
    // picture's centre.
    static constexpr double kMarkerSide = 50;
    static constexpr double kMarkerCornerRadius = 9;
    static constexpr double kMarkerBorderWidth = 3;
    static constexpr double kMarkerOffsetX = 100;
    static constexpr double kMarkerOffsetY = -50;
    // What the core is told each time it must show a change at once.
    static constexpr float kUpdateElapsed = 100.0f;

    explicit ImportPlanViewController(QWidget* parent = nullptr);
    ~ImportPlanViewController() override;

    // The outlets (null until the view is loaded).
    toolkit::StyledView* descriptionView() const { return descriptionView_; }
    toolkit::AttributedLabel* descriptionLabel() const { return descriptionLabel_; }
    toolkit::StyledView* distanceView() const { return distanceView_; }
    toolkit::AttributedLabel* distanceLabel() const { return distanceLabel_; }
    toolkit::TextField* textField() const { return textField_; }
    QWidget* containerView() const { return containerView_; }
    toolkit::ImageView* imageView() const { return imageView_; }
    toolkit::StyledView* leftSelector() const { return leftSelector_; }
    toolkit::StyledView* rightSelector() const { return rightSelector_; }

    const QImage& image() const { return image_; }
    void setImage(const QImage& image) { image_ = image; }
    const std::optional<QString>& imagePath() const { return imagePath_; }
    void setImagePath(std::optional<QString> path) { imagePath_ = std::move(path); }
    const std::optional<float>& orientation() const { return orientation_; }
    void setOrientation(std::optional<float> orientation) { orientation_ = orientation; }
    ImportPlanDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(ImportPlanDelegate* delegate) { delegate_ = delegate; }

    // The line drawn last, or null.
    DistanceLine* line() const { return line_; }
    toolkit::StyledView* leftView() const { return leftView_; }
    toolkit::StyledView* rightView() const { return rightView_; }
    toolkit::PanRecognizer* leftPan() const { return leftPan_; }
    toolkit::PanRecognizer* rightPan() const { return rightPan_; }

    // Replaces the line with one between the markers as they stand.
    void drawDistanceLine();
    // Validation: imports the plan at the measured size and closes, or says what is wrong.
    void createPlan();
    // Return in the field: ends the editing.
    void changeValue();
    // Closes without an import (no control is wired to it).
    void cancelImport();
    // The close button: asks, then closes without an import on Yes.
    void dismissController() override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillTransitionToSize(const QSizeF& size) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setupView();
    void setupMarkers();
    static toolkit::StyledView* makeMarker(const QColor& color, QWidget* parent);
    // Places `marker` where its starting constraints put it: `offsetX` from the picture's
    // centre, kMarkerOffsetY above it.
    void constrainMarker(toolkit::StyledView* marker, double offsetX);
    void handlePan(toolkit::PanRecognizer& recognizer, toolkit::StyledView* marker);
    void removeLine();

    QPointer<toolkit::StyledView> descriptionView_;
    QPointer<toolkit::AttributedLabel> descriptionLabel_;
    QPointer<toolkit::StyledView> distanceView_;
    QPointer<toolkit::AttributedLabel> distanceLabel_;
    QPointer<toolkit::TextField> textField_;
    QPointer<QWidget> containerView_;
    QPointer<toolkit::ImageView> imageView_;
    QPointer<toolkit::StyledView> leftSelector_;
    QPointer<toolkit::StyledView> rightSelector_;

    QImage image_;
    std::optional<QString> imagePath_;
    std::optional<float> orientation_;
    QPointer<DistanceLine> line_;
    ImportPlanDelegatePointer delegate_;
    QPointer<toolkit::StyledView> leftView_;
    QPointer<toolkit::StyledView> rightView_;
    QPointer<toolkit::PanRecognizer> leftPan_;
    QPointer<toolkit::PanRecognizer> rightPan_;
};

} // namespace editorpanels
