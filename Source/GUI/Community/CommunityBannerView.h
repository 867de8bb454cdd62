#pragma once
// The best-of-the-week badge over a community project's poster: a pill with circular ends
// holding the badge icon in a white disc and the localised "BEST_OF_THE_WEEK_TAG", under
// the cards' soft shadow. Its content fills it at any size. Owned by its parent; main
// thread.

#include "GUI/Toolkit/StyledView.h"

class QLabel;

namespace toolkit {
class ImageView;
}

namespace community {

class CommunityBannerView : public toolkit::StyledView {
    Q_OBJECT
public:
    static constexpr const char* kIconImage = "community_banner_icon";
    static constexpr const char* kTextKey = "BEST_OF_THE_WEEK_TAG";

    explicit CommunityBannerView(QWidget* parent = nullptr);

    toolkit::StyledView* view() const { return view_; }
    toolkit::StyledView* backgroundElement() const { return backgroundElement_; }
    toolkit::StyledView* circumElement() const { return circumElement_; }
    QLabel* textElement() const { return textElement_; }
    toolkit::ImageView* iconElement() const { return iconElement_; }

    // The width that shows the whole text at `height`.
    double fittingWidth(double height) const;

    void layoutSubviews() override;

private:
    toolkit::StyledView* view_;
    toolkit::StyledView* backgroundElement_;
    toolkit::StyledView* circumElement_;
    QLabel* textElement_;
    toolkit::ImageView* iconElement_;
};

} // namespace community
