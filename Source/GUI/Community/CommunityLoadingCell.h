#pragma once
// The placeholder of a community project grid while it reloads from its first page: the
// outline of a project cell (rounded, clipped, with its shadow) and four grey shapes where
// the poster, the title, the author and the like count stand. It holds no data and does
// not animate. Owned by its collection view; main thread.

#include "GUI/Toolkit/CollectionViewCell.h"

namespace community {

class CommunityCardContent;

class CommunityLoadingCell : public toolkit::CollectionViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "CommunityLoadingCell";

    explicit CommunityLoadingCell(QWidget* parent = nullptr);

    CommunityCardContent* contentView() const { return content_; }
    toolkit::StyledView* placeholderImage() const { return placeholderImage_; }
    toolkit::StyledView* placeholderTitle() const { return placeholderTitle_; }
    toolkit::StyledView* placeholderSubtitle() const { return placeholderSubtitle_; }
    toolkit::StyledView* placeholderLike() const { return placeholderLike_; }

    void layoutSubviews() override;

private:
    CommunityCardContent* content_;
    toolkit::StyledView* placeholderImage_;
    toolkit::StyledView* placeholderTitle_;
    toolkit::StyledView* placeholderSubtitle_;
    toolkit::StyledView* placeholderLike_;
};

} // namespace community
