#pragma once
// A cell of the screenshot grids: the screenshot in a rounded frame, a title and an info
// line under it (the image library's project cells), and in selection mode a round mark in
// the corner, checked while the cell is selected. The owning screen sets isEditing before
// it configures the cell.
//
// configure(imagePath) shows a screenshot file: the picture comes from the screen's loader
// (decoded off the main thread at the cell's pixel size), with the spinner turning until
// it arrives; a picture meant for an earlier use of the cell is dropped. Owned by its
// collection view; main thread.

#include <QImage>
#include <QPointer>
#include <QString>

#include "GUI/Projects/RoundedImageView.h"
#include "GUI/Toolkit/CollectionViewCell.h"
#include "GUI/Toolkit/Texts.h"

class QLabel;

namespace toolkit {
class ActivityIndicator;
class AttributedLabel;
class StyledView;
} // namespace toolkit

namespace projects {

class ScreenshotImageLoader;

class ScreenshotCell : public toolkit::CollectionViewCell {
    Q_OBJECT
public:
    static constexpr const char* kIdentifier = "ScreenshotCell";
    static constexpr const char* kCheckImage = "projectsmenu_green_check_icon";
    static constexpr toolkit::TextKey kCountDescription{
        "LIBRARY_SCREENSHOT_CELL_SCREENSHOT_NUMBER_DESCRIPTION"};
    static constexpr double kImageCornerRadius = 5;
    static constexpr double kImageBorderWidth = 0.5;
    static constexpr double kMarkBorderWidth = 1;
    static constexpr double kMarkSide = 26;
    static constexpr double kMarkInset = 8;
    static constexpr double kEditingBackdropAlpha = 0.75;
    // The labels' band under the image, used only when a label has text.
    static constexpr double kLabelHeight = 20;

    explicit ScreenshotCell(QWidget* parent = nullptr);

    toolkit::StyledView* containerView() const { return containerView_; }
    RoundedImageView* screenshotImageView() const { return screenshotImageView_; }
    toolkit::AttributedLabel* titleLabel() const { return titleLabel_; }
    QLabel* infoLabel() const { return infoLabel_; }
    RoundedImageView* containerSelectedView() const { return containerSelectedView_; }
    RoundedImageView* selectedView() const { return selectedView_; }
    toolkit::ActivityIndicator* loadingIndicator() const { return loadingIndicator_; }

    bool isEditing() const { return isEditing_; }
    void setEditing(bool editing) { isEditing_ = editing; }

    // Where configure(imagePath) reads its pictures; not owned. Without one the file is
    // read at once.
    void setImageLoader(ScreenshotImageLoader* loader) { loader_ = loader; }

    void setupView();
    void updateEditingState();
    void updateSelectionState();
    // A screenshot file; both labels empty.
    void configure(const QString& imagePath);
    // A project of the image library: its name after the last "/", the count and its
    // description, and the image.
    void configure(const QString& projectName, const QImage& image, int screenshotCount);

    // The file shown, "" when none.
    QString imagePath() const { return imagePath_; }
    // The pixels the picture is decoded to: the image frame at the cell's ratio.
    QSize imagePixelSize() const;

    void setSelected(bool selected) override;
    void layoutSubviews() override;

protected:
    void prepareForReuse() override;

private:
    toolkit::StyledView* containerView_;
    RoundedImageView* screenshotImageView_;
    toolkit::AttributedLabel* titleLabel_;
    QLabel* infoLabel_;
    RoundedImageView* containerSelectedView_;
    RoundedImageView* selectedView_;
    toolkit::ActivityIndicator* loadingIndicator_;
    bool isEditing_ = false;
    QString imagePath_;
    ScreenshotImageLoader* loader_ = nullptr;
};

} // namespace projects
