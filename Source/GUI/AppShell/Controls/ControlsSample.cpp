// The "Controls" sample of the screenshot harness: the five small controls and the shared
// styles side by side, so that a change of look shows in one picture.
#include <QGridLayout>
#include <QPalette>

#include "GUI/AppShell/Controls/BackView.h"
#include "GUI/AppShell/Controls/GradientButton.h"
#include "GUI/AppShell/Controls/LoadingBanner.h"
#include "GUI/AppShell/Controls/MultiLineButton.h"
#include "GUI/AppShell/Controls/ProgressBar.h"
#include "GUI/AppShell/ViewExtensions.h"
#include "GUI/Toolkit/ActivityIndicator.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/Palette.h"
#include "GUI/Toolkit/ProgressView.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/SearchBar.h"
#include "GUI/Toolkit/SegmentedControl.h"
#include "GUI/Toolkit/TextField.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/ViewController.h"
#include "GUI/Toolkit/Window.h"

namespace shell {

namespace {

// Texts are borrowed by key from those the program already has, so the sample carries almost no
// wording of its own.
constexpr toolkit::TextKey kLoadingText{"LOADING_TEXT"};
constexpr toolkit::TextKey kLongText{"TUTORIAL_SCENE3D_GO3D_DESCRIPTION"};
constexpr toolkit::TextKey kNameText{"PROJECTS_MENU_NEW_PROJECT_DEFAULT_NAME"};
constexpr toolkit::TextKey kBackText{"TOOLKIT_BACK"};
constexpr double kMargin = 16;
constexpr double kSpacing = 14;
// The width for controls that fill one column. The wrapping button, the text field and the label
// fix only this width and leave their height to the layout.
constexpr int kCell = 150;

// Takes a palette function's address and returns its shade as a QColor, which the styling calls
// below expect.
QColor named(toolkit::Color (*shade)()) {
    return shade().toQColor();
}

// Builds the gallery in viewDidLoad as a grid of two columns and seven rows, with the wide
// controls spanning both columns. The root view is the parent of each control and so owns it,
// which is why no pointers are kept in fields.
class ControlsGalleryController : public toolkit::ViewController {
public:
    void viewDidLoad() override {
        QWidget* root = view();
        root->setObjectName(QStringLiteral("ControlsGallery"));
        // Qt fills a widget with its palette's Window colour only while this is on, so the palette
        // set below depends on it.
        root->setAutoFillBackground(true);
        QPalette palette = root->palette();
        palette.setColor(QPalette::Window,
                         toolkit::NamedColors::named(toolkit::NamedColors::kBackgroundPrimary));
        root->setPalette(palette);
        auto* grid = new QGridLayout(root);
        grid->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
        grid->setSpacing(static_cast<int>(kSpacing));

        auto* gradient = new GradientButton(root);
        gradient->setFixedSize(kCell, 40);
        gradient->setCornerRadius(10);
        // The layer's frame at this moment does not matter: the next layout pass fits it to the
        // button's bounds.
        addGradientLayer(*gradient, named(&toolkit::Palette::homeBlue), named(&toolkit::Palette::homeGreen));
        // The title belongs to the inner button; the gradient button itself is only the styled
        // view behind it.
        gradient->button()->setTitle(toolkit::Texts::get(kNameText));
        gradient->button()->setTitleColor(Qt::white);
        addStandardShadow(*gradient);
        grid->addWidget(gradient, 0, 0);

        auto* multi = new MultiLineButton(root);
        // With only the width fixed, the layout gets the height from heightForWidth(150), which is
        // that of the wrapped title.
        multi->setFixedWidth(kCell);
        multi->setTitle(toolkit::Texts::get(kLongText));
        grid->addWidget(multi, 0, 1);

        auto* progress = new ProgressBar(QSize(kCell, 16), root);
        // The constructor takes the corner radius from the height passed above, 16 / 2 = 8, and a
        // resize does not change it. Keep both heights equal, or the ends are no longer half
        // circles.
        progress->setFixedSize(kCell, 16);
        progress->progressView()->setProgress(0.6);
        // The bar is 16 points high: its label takes a font that fits, as its callers set one.
        progress->progressLabel()->setFont(toolkit::Fonts::bold(11));
        progress->progressLabel()->setText(QStringLiteral("60 %"));
        grid->addWidget(progress, 1, 0);

        auto* back = new BackView(QSize(40, 40), root);
        back->setFixedSize(40, 40);
        // BackView gives its content view no colour, so the sample supplies a light ground for the
        // black arrow.
        back->view()->setBackgroundColor(Qt::white);
        // Replaces the fixed name "back" that the constructor sets.
        back->setAccessibleName(toolkit::Texts::get(kBackText));
        // The button is 40 wide in a column of at least 150; without an alignment Qt would centre
        // it there.
        grid->addWidget(back, 1, 1, Qt::AlignLeft);

        auto* banner = new LoadingBanner(QSize(260, 30), root);
        banner->setFixedSize(260, 30);
        banner->descriptionLabel()->setText(toolkit::Texts::get(kLoadingText));
        banner->loading()->startAnimating();
        grid->addWidget(banner, 2, 0, 1, 2, Qt::AlignLeft);

        auto* card = new toolkit::StyledView(root);
        card->setFixedSize(kCell, 60);
        card->setBackgroundColor(named(&toolkit::Palette::lightOrange));
        roundCorners(*card, toolkit::StyledView::TopLeft | toolkit::StyledView::BottomRight, 18);
        // The right side has a square corner at the top and a rounded one at the bottom, so the
        // picture shows how the border meets both.
        addRightBorder(*card, named(&toolkit::Palette::darkGrey), 4);
        grid->addWidget(card, 3, 0);

        auto* field = new toolkit::TextField(root);
        field->setFixedWidth(kCell);
        // Receives the text key itself, whereas the search bar below is given the text looked up
        // for it.
        applyStyle(*field, kNameText.toString(), named(&toolkit::Palette::mediumGrey), Qt::white,
                   named(&toolkit::Palette::darkGrey));
        grid->addWidget(field, 3, 1);

        auto* search = new toolkit::SearchBar(root);
        configure(*search, toolkit::Texts::get(kNameText), Qt::white, 10);
        applyFieldColors(*search, named(&toolkit::Palette::darkBlue), Qt::white,
                         named(&toolkit::Palette::lightGrey));
        applyBlackClearButton(*search);
        search->setText(toolkit::Texts::get(kNameText));
        grid->addWidget(search, 4, 0, 1, 2);

        auto* segments = new toolkit::SegmentedControl(
            {toolkit::Texts::get(kBackText), toolkit::Texts::get(kLoadingText)}, root);
        // With the first of two segments selected, the picture shows the selected and the
        // unselected look.
        segments->setSelectedIndex(0);
        applyColors(*segments, Qt::white, named(&toolkit::Palette::homeOrange));
        grid->addWidget(segments, 5, 0, 1, 2);

        auto* waiting = new toolkit::Button(toolkit::Texts::get(kLoadingText), root);
        waiting->setFixedSize(kCell, 40);
        waiting->setBackgroundColor(named(&toolkit::Palette::homeBlue));
        showActivityIndicator(*waiting);
        grid->addWidget(waiting, 6, 0);

        auto* label = new toolkit::AttributedLabel(root);
        label->setFixedWidth(kCell);
        label->setNumberOfLines(0);
        // The marker is appended to the text and passed again as an argument next to the image
        // name, so both spellings have to stay the same.
        setText(*label, toolkit::Texts::get(kLoadingText) + QStringLiteral(" %1$@"), QStringLiteral("%1$@"),
                QString::fromLatin1(BackView::kBackImage));
        grid->addWidget(label, 6, 1);
        // Row 7 and column 2 hold no control. As the only ones with a stretch factor they take up
        // the spare room, which keeps the controls packed at the top left.
        grid->setRowStretch(7, 1);
        grid->setColumnStretch(2, 1);
    }
};

// Constructed during static initialisation, so the sample is registered without a call from
// elsewhere; the screen is created only when the lambda is run with a window.
const toolkit::ScreenRegistry::SampleRegistration kControlsSample(QStringLiteral("Controls"),
                                                                  [](toolkit::Window& window) {
                                                                      auto* screen =
                                                                          new ControlsGalleryController();
                                                                      window.setRootViewController(screen);
                                                                      // Loads the view at once if it is not loaded yet, so
                                                                      // the controls exist when the lambda returns.
                                                                      screen->loadViewIfNeeded();
                                                                  });

} // namespace

} // namespace shell
