#pragma once
// One selectable panel of the 3D export screen. Inside a container with rounded corners
// it has two faces laid over each other: the export face, which presents an export kind
// (banner, icon, title, description, information, the brick models' disclaimer and a round
// select button), and the objects face, which asks whether the objects are included (two
// rows, each an icon, a text and a round select button).
//
// The panel only shows state and reports taps: the screen decides what is selected and
// which face shows. A tapped row marks its own button and clears the other before the
// delegate hears of it; the select button only reports (the screen then calls
// setSelected). The delegate is not owned and reads null once it is gone.
//
// Owned by its parent; main thread.

#include <QWidget>

#include "GUI/ARExport/Export3dPanelContent.h"
#include "GUI/EditorPanels/HomeBarDelegate.h"
#include "GUI/Toolkit/Texts.h"

namespace toolkit {
class AttributedLabel;
class Button;
class ImageView;
class StyledView;
} // namespace toolkit

namespace arexport {

class Export3dView : public QWidget {
    Q_OBJECT
public:
    static constexpr double kCornerRadius = 5;
    static constexpr double kBorderWidth = 1;
    static constexpr double kSelectedBorderWidth = 3;
    static constexpr double kSelectButtonSide = 32;
    static constexpr double kIconSide = 64;
    static constexpr double kRowIconSide = 36;
    static constexpr int kPreferredWidth = 280;
    // The turn between the faces: its length and the wait before it, in seconds.
    static constexpr double kFaceFadeDuration = 0.5;
    static constexpr double kFaceFadeDelay = 0.3;

    static constexpr const char* kCheckImage = "projectsmenu_blue_check_icon";
    static constexpr const char* kWithImage = "export3d_blue_with_icon";
    static constexpr const char* kWithoutImage = "export3d_blue_without_icon";

    static constexpr toolkit::TextKey kObjectTitleText{"HELP_VERSION_PRINT_3D"};
    static constexpr toolkit::TextKey kDisclaimerText{"EXPORT3D_LEGO3D_DISCLAIMER_LABEL"};
    static constexpr toolkit::TextKey kWithText{"EXPORT3D_WITH_OBJECTS_LABEL"};
    static constexpr toolkit::TextKey kWithoutText{"EXPORT3D_WITHOUT_OBJECTS_LABEL"};

    explicit Export3dView(QWidget* parent = nullptr);

    editorpanels::HomeBarDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(editorpanels::HomeBarDelegate* delegate) { delegate_ = delegate; }

    void configure(const Export3dPanelContent& content);
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    // Turns to the objects face (true) or back to the export face, animated: after
    // kFaceFadeDelay the face turned to fades in and the other out over kFaceFadeDuration;
    // at the end the face turned away is hidden.
    void showObjectChoice(bool show);
    // Neither row marked.
    void resetObjectChoices();

    // As high as the taller face needs at the width.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The outlets.
    toolkit::StyledView* containerView() const { return containerView_; }
    toolkit::StyledView* exportView() const { return exportView_; }
    toolkit::ImageView* bannerImageView() const { return bannerImageView_; }
    toolkit::ImageView* iconImageView() const { return iconImageView_; }
    toolkit::AttributedLabel* titleLabel() const { return titleLabel_; }
    toolkit::AttributedLabel* descriptionLabel() const { return descriptionLabel_; }
    toolkit::Button* selectedButton() const { return selectedButton_; }
    toolkit::AttributedLabel* infoLabel() const { return infoLabel_; }
    toolkit::AttributedLabel* legoDisclaimerLabel() const { return legoDisclaimerLabel_; }
    toolkit::StyledView* objectView() const { return objectView_; }
    toolkit::AttributedLabel* objectTitleLabel() const { return objectTitleLabel_; }
    toolkit::ImageView* withIconImageView() const { return withIconImageView_; }
    toolkit::AttributedLabel* withDescriptionLabel() const { return withDescriptionLabel_; }
    toolkit::Button* withSelectedButton() const { return withSelectedButton_; }
    toolkit::ImageView* withoutIconImageView() const { return withoutIconImageView_; }
    toolkit::AttributedLabel* withoutDescriptionLabel() const { return withoutDescriptionLabel_; }
    toolkit::Button* withoutSelectedButton() const { return withoutSelectedButton_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildExportFace();
    void buildObjectFace();
    QWidget* buildObjectRow(toolkit::ImageView*& icon, toolkit::AttributedLabel*& label,
                            toolkit::Button*& button, const QString& name);
    void setupViews();

    void selectedButtonTouched();
    void withSelectedButtonTouched();
    void withoutSelectedButtonTouched();
    // Marks or clears one round button.
    static void setMarked(toolkit::Button* button, bool marked);
    QImage namedImage(const QString& name, double side) const;

    toolkit::StyledView* containerView_ = nullptr;
    toolkit::StyledView* exportView_ = nullptr;
    toolkit::ImageView* bannerImageView_ = nullptr;
    toolkit::ImageView* iconImageView_ = nullptr;
    toolkit::AttributedLabel* titleLabel_ = nullptr;
    toolkit::AttributedLabel* descriptionLabel_ = nullptr;
    toolkit::Button* selectedButton_ = nullptr;
    toolkit::AttributedLabel* infoLabel_ = nullptr;
    toolkit::AttributedLabel* legoDisclaimerLabel_ = nullptr;
    toolkit::StyledView* objectView_ = nullptr;
    toolkit::AttributedLabel* objectTitleLabel_ = nullptr;
    toolkit::ImageView* withIconImageView_ = nullptr;
    toolkit::AttributedLabel* withDescriptionLabel_ = nullptr;
    toolkit::Button* withSelectedButton_ = nullptr;
    toolkit::ImageView* withoutIconImageView_ = nullptr;
    toolkit::AttributedLabel* withoutDescriptionLabel_ = nullptr;
    toolkit::Button* withoutSelectedButton_ = nullptr;

    editorpanels::HomeBarDelegatePointer delegate_;
    bool selected_ = false;
};

} // namespace arexport
