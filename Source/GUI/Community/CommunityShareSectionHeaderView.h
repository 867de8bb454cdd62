#pragma once
// The head of the share form's screenshot and tag sections (and of the filter selector's,
// its add button hidden there): a title set by its user and an add button that tells the
// delegate which section it stands for, none when its user never said. Owned by its
// collection view; main thread.

#include <optional>

#include "GUI/Community/CommunityShareSection.h"
#include "GUI/Community/DelegatePointer.h"
#include "GUI/Toolkit/CollectionReusableView.h"

class QLabel;

namespace toolkit {
class Button;
}

namespace community {

class CommunityShareSectionHeaderViewDelegate {
public:
    virtual ~CommunityShareSectionHeaderViewDelegate() = default;
    // The add button of the header of `section` was tapped; `sender` is the button.
    virtual void didTapAddButton(std::optional<CommunityShareSection> section, QObject* sender) {
        (void)section;
        (void)sender;
    }
};

class CommunityShareSectionHeaderView : public toolkit::CollectionReusableView {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "CommunityShareSectionHeaderView";

    explicit CommunityShareSectionHeaderView(QWidget* parent = nullptr);

    CommunityShareSectionHeaderViewDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(CommunityShareSectionHeaderViewDelegate* delegate) { delegate_ = delegate; }
    const std::optional<CommunityShareSection>& section() const { return section_; }
    void setSection(std::optional<CommunityShareSection> section) { section_ = section; }
    QLabel* titleLabel() const { return titleLabel_; }
    toolkit::Button* addButton() const { return addButton_; }

    void layoutSubviews() override;

private:
    void addButtonTouched(QObject* sender);

    DelegatePointer<CommunityShareSectionHeaderViewDelegate> delegate_;
    std::optional<CommunityShareSection> section_;
    QLabel* titleLabel_;
    toolkit::Button* addButton_;
};

} // namespace community
