#pragma once
// One screenshot of a shared project: a rounded image inside a thin "BorderColor" frame,
// a delete mark over its corner when the screenshot may be removed, and two round
// selection marks (selected, selectable) that the project browser's screenshot selector
// shows; both start hidden. The share form loads a community screenshot into it with
// configure(); the selector sets local images into screenshotImageView() itself.
//
// Owned by its collection view; main thread.

#include <QString>

#include "GUI/Community/CommunityImageLoading.h"
#include "GUI/CommunityClient/Records/CommunityImage.h"
#include "GUI/Toolkit/CollectionViewCell.h"

namespace toolkit {
class ActivityIndicator;
class ImageView;
} // namespace toolkit

namespace community {

class CommunityCardContent;

class CommunityScreenshotCell : public toolkit::CollectionViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "CommunityScreenshotCell";
    static constexpr const char* kDeleteMarkImage = "community_delete_mark";
    static constexpr const char* kSelectMarkImage = "community_select_mark";
    static constexpr const char* kSelectEmptyMarkImage = "community_select_empty_mark";
    static constexpr double kCornerRadius = 5;
    static constexpr double kBorderWidth = 1;
    static constexpr double kMarkSize = 22;

    explicit CommunityScreenshotCell(QWidget* parent = nullptr);

    // The rounded, bordered frame; the image lies inside its border.
    CommunityCardContent* screenshotFrame() const { return screenshotFrame_; }
    toolkit::ImageView* screenshotImageView() const { return screenshotImageView_; }
    toolkit::ActivityIndicator* screenshotActivityIndicator() const { return spinner_; }
    toolkit::ImageView* deleteImage() const { return deleteImage_; }
    // The round marks: a white ring around the mark's image.
    CommunityCardContent* selectIndicator() const { return selectIndicator_; }
    CommunityCardContent* emptySelectIndicator() const { return emptySelectIndicator_; }
    // Kept for the hosts; nothing here reads it.
    QString screenshotURLString;

    // The delete mark shows only when `isDeletable`; the screenshot's original-size image
    // loads into the image view (none: the view stays empty).
    void configure(const CommunityImage& image, bool isDeletable);

    void layoutSubviews() override;

protected:
    void prepareForReuse() override;

private:
    CommunityCardContent* screenshotFrame_;
    toolkit::ImageView* screenshotImageView_;
    toolkit::ActivityIndicator* spinner_;
    toolkit::ImageView* deleteImage_;
    CommunityCardContent* selectIndicator_;
    CommunityCardContent* emptySelectIndicator_;
    RemoteImageLoad screenshot_;
};

} // namespace community
