#pragma once
// A folder in the projects grid: the folder picture and its name, with a check mark while
// the browser is selecting. A press shrinks it, selecting or not. The browser sets the
// title, then isEditing, then calls updateEditingAppearance().
//
// Owned by its collection view; main thread.

#include "GUI/Projects/RoundedImageView.h"
#include "GUI/Toolkit/CollectionViewCell.h"

namespace toolkit {
class AttributedLabel;
class ImageView;
class StyledView;
} // namespace toolkit

namespace projects {

class FolderCell : public toolkit::CollectionViewCell {
    Q_OBJECT
public:
    static constexpr const char* kReuseIdentifier = "FolderCell";
    static constexpr const char* kFolderImage = "projectsmenu_blue_folder_icon";
    static constexpr const char* kCheckImage = "projectsmenu_blue_check_icon";

    explicit FolderCell(QWidget* parent = nullptr);

    bool isEditing() const { return isEditing_; }
    void setEditing(bool editing) { isEditing_ = editing; }
    void updateEditingAppearance();
    void updateSelectionAppearance();

    void setSelected(bool selected) override;
    void setHighlighted(bool highlighted) override;
    void layoutSubviews() override;

    toolkit::StyledView* containerView() const { return containerView_; }
    toolkit::ImageView* folderImageView() const { return folderImageView_; }
    RoundedImageView* containerSelectedView() const { return containerSelectedView_; }
    RoundedImageView* selectedView() const { return selectedView_; }
    toolkit::AttributedLabel* titleLabel() const { return titleLabel_; }

protected:
    void prepareForReuse() override;

private:
    void setupCell();

    toolkit::StyledView* containerView_;
    toolkit::ImageView* folderImageView_;
    RoundedImageView* containerSelectedView_;
    RoundedImageView* selectedView_;
    toolkit::AttributedLabel* titleLabel_;
    bool isEditing_ = false;
};

} // namespace projects
