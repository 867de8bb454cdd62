#pragma once
// The catalogue browser's header: a title row (a back button, the title, the pipette and
// search buttons, over a background button that also goes back), a category row with
// the furniture's two roots (by room, by kind of furnishing) and a search bar. It shows
// one combination at a time (setHeaderMode): the title row alone at every level, both
// rows at the furniture's home level, the search bar alone while searching. The search
// button moves the header into the search state by itself; the editor brings it back.
//
// The pipette switches the core to its pipette tool whether or not a delegate is set.
// Every other control only reports to the delegate (the editor screen), with the control
// as sender; the background button reports as the back button does.
//
// The editor reads and writes the controls directly: the selected segment, the search
// bar (its text, its editing) and the stack view, whose fitting height is the header's.
//
// Owned by its parent (the browser view); main thread.

#include <QList>
#include <QPointer>
#include <QString>

#include "GUI/EditorPanels/BrowserDelegate.h"
#include "GUI/EditorPanels/NibBacked.h"
#include "GUI/Toolkit/Texts.h"

#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/SearchBar.h"
#include "GUI/Toolkit/SegmentedControl.h"
#include "GUI/Toolkit/StackView.h"

namespace editorpanels {

class BrowserHeader : public NibBacked<QWidget> {
    Q_OBJECT
public:
    static constexpr toolkit::TextKey kSearchPlaceholder{"OBJECT_BROWSER_MENU_SEARCH_BAR_PLACEHOLDER"};
    static constexpr toolkit::TextKey kRoomsSegmentTitle{"BROWSER_HEADER_ROOMS_SEGMENT_TITLE"};
    static constexpr toolkit::TextKey kFurnituresSegmentTitle{"BROWSER_HEADER_FURNITURES_SEGMENT_TITLE"};
    static constexpr const char* kBackImage = "header_blue_back_icon";
    static constexpr const char* kPipetteImage = "header_black_pipette_icon";
    static constexpr const char* kSearchImage = "header_black_search_icon";
    // The core's pipette tool: a tap on a surface picks its material.
    static constexpr int kPipetteTool = 7;
    static constexpr double kSearchCornerRadius = 10;
    // The heights of the title row, the category row and the search row, in points.
    static constexpr int kTitleRowHeight = 44;
    static constexpr int kCategoryRowHeight = 44;
    static constexpr int kSearchRowHeight = 48;
    // The modes.
    static constexpr int kTitleMode = 0;
    static constexpr int kSearchMode = 1;
    static constexpr int kCategoryMode = 2;

    explicit BrowserHeader(QWidget* parent = nullptr);

    toolkit::StackView* stackView() const { return stackView_; }
    QWidget* titleView() const { return titleView_; }
    toolkit::Button* backgroundButton() const { return backgroundButton_; }
    toolkit::Button* backButton() const { return backButton_; }
    toolkit::Button* titleButton() const { return titleButton_; }
    // The title as drawn: one line, shrunk to fit the title button's width.
    toolkit::AttributedLabel* titleLabel() const { return titleLabel_; }
    toolkit::Button* pipetteButton() const { return pipetteButton_; }
    toolkit::Button* searchButton() const { return searchButton_; }
    QWidget* categoryView() const { return categoryView_; }
    toolkit::SegmentedControl* segmentedControl() const { return segmentedControl_; }
    toolkit::SearchBar* searchBar() const { return searchBar_; }

    BrowserDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(BrowserDelegate* delegate) { delegate_ = delegate; }

    // The buttons the editor enables and disables with its own: background, back, title,
    // pipette, search.
    const QList<toolkit::Button*>& buttons() const { return buttons_; }

    // Title row hidden exactly in mode 1, category row hidden below mode 2, search bar
    // shown exactly in mode 1 (3 and above show what 2 shows).
    virtual void setHeaderMode(int mode);
    // The title; the back buttons hidden at a root; the pipette hidden when not offered.
    virtual void configureTitle(const QString& title, bool isRoot, bool showsPipette);

    QSize sizeHint() const override;

protected:
    QWidget* loadViewFromNib() override;
    void setupView() override;

    virtual void backButtonTouched();
    virtual void titleButtonTouched();
    virtual void pipetteButtonTouched();
    virtual void searchButtonTouched();
    virtual void segmentedControlTouched();

private:
    QPointer<toolkit::StackView> stackView_;
    QPointer<QWidget> titleView_;
    QPointer<toolkit::Button> backgroundButton_;
    QPointer<toolkit::Button> backButton_;
    QPointer<toolkit::Button> titleButton_;
    QPointer<toolkit::AttributedLabel> titleLabel_;
    QPointer<toolkit::Button> pipetteButton_;
    QPointer<toolkit::Button> searchButton_;
    QPointer<QWidget> categoryView_;
    QPointer<toolkit::SegmentedControl> segmentedControl_;
    QPointer<toolkit::SearchBar> searchBar_;
    BrowserDelegatePointer delegate_;
    QList<toolkit::Button*> buttons_;
};

} // namespace editorpanels
