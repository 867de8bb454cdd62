#pragma once
// The collection-view cell that shows one community tag as a CommunityTagButton, with a
// small delete mark at its top-left corner on removable tags. The button and the mark let
// the mouse through, so a click selects the cell and the host decides what it means; a
// host that needs the tag back reads tagStruct().
//
// Owned by its collection view; main thread.

#include <QString>
#include <optional>

#include "GUI/Community/CommunityTagButton.h"
#include "GUI/CommunityClient/Records/CommunityTagLocalized.h"
#include "GUI/Toolkit/CollectionViewCell.h"
#include "GUI/Toolkit/Layout.h"

namespace toolkit {
class ImageView;
}

namespace community {

class CommunityTagCell : public toolkit::CollectionViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "CommunityTagCell";
    static constexpr const char* kDeleteMarkImage = "community_delete_mark";
    // The button's insets from the cell's top-left corner, where the mark sits.
    static constexpr double kButtonInset = 6;
    static constexpr double kDeleteMarkSize = 14;

    explicit CommunityTagCell(QWidget* parent = nullptr);

    CommunityTagButton* tagButton() const { return tagButton_; }
    toolkit::ImageView* deleteImage() const { return deleteImage_; }
    toolkit::LayoutValue& buttonLeadingConstraint() { return buttonLeadingConstraint_; }
    toolkit::LayoutValue& buttonTopConstraint() { return buttonTopConstraint_; }
    const std::optional<CommunityTagLocalized>& tagStruct() const { return tagStruct_; }

    // The button in the style with the title; the mark shown only when deletable, tinted
    // by the style; the tag kept (none forgets the previous one); with removeInsets, the
    // button fills the cell from then on.
    void configure(std::optional<TagType> type, const std::optional<QString>& title,
                   const std::optional<TagAttributedTitle>& attributedTitle, bool isDeletable,
                   const std::optional<CommunityTagLocalized>& tag, bool removeInsets);

    void layoutSubviews() override;

private:
    CommunityTagButton* tagButton_;
    toolkit::ImageView* deleteImage_;
    toolkit::LayoutValue buttonLeadingConstraint_{this, QStringLiteral("buttonLeading"), kButtonInset};
    toolkit::LayoutValue buttonTopConstraint_{this, QStringLiteral("buttonTop"), kButtonInset};
    std::optional<CommunityTagLocalized> tagStruct_;
};

} // namespace community
