// The toolkit's own samples for the screenshot harness: a gallery of bars, buttons,
// fields, labels, styled views and a loading banner, and an alert over a screen.
#include <QBoxLayout>
#include <QLabel>

#include "GUI/Toolkit/ActivityIndicator.h"
#include "GUI/Toolkit/AlertController.h"
#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/BarButtonItem.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/NavigationBar.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/NavigationItem.h"
#include "GUI/Toolkit/OverlayHost.h"
#include "GUI/Toolkit/ProgressView.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/TabBar.h"
#include "GUI/Toolkit/TabBarController.h"
#include "GUI/Toolkit/TextField.h"
#include "GUI/Toolkit/Window.h"

namespace toolkit {

namespace {

// These colours are fixed. The theme's own come through tint() and cardColor() instead, which look
// them up by name at each call, so the lookup happens while a screen is built and not during
// static initialisation.
const QColor kGreen(52, 199, 89);
const QColor kOrange(255, 149, 0);
const QColor kBackground(242, 242, 247);

QColor tint() {
    return NamedColors::named(NamedColors::kTint);
}

QColor cardColor() {
    return NamedColors::named(NamedColors::kBackgroundPrimary);
}

AttributedLabel* heading(const QString& text, QWidget* parent) {
    auto* label = new AttributedLabel(text, parent);
    label->setFont(Fonts::system(13, Fonts::Weight::Semibold));
    label->setTextColor(QColor(109, 109, 114));
    return label;
}

// The one-argument setBackgroundColor() sets the plain colour, and the second call replaces it for
// the highlighted state alone. darker(130) divides the colour's brightness by 1.3, so the orange's
// 255 becomes about 196.
Button* filled(const QString& title, const QColor& color, QWidget* parent) {
    auto* button = new Button(title, parent);
    button->setTitleColor(Qt::white);
    button->setBackgroundColor(color);
    button->setBackgroundColor(color.darker(130), Button::State::Highlighted);
    button->setCornerRadius(8);
    button->setContentInsets(QMarginsF(14, 8, 14, 8));
    return button;
}

// Wraps a text field in a rounded card and returns the card, which is what the caller must add to
// its layout. The field may be made without a parent, since it becomes the box's child here and is
// deleted with it. Of the fixed height of 40, the margins of 2 above and below leave 36 to the
// field.
StyledView* fieldBox(TextField* field, QWidget* parent) {
    auto* box = new StyledView(parent);
    box->setBackgroundColor(cardColor());
    box->setCornerRadius(8);
    box->setFixedHeight(40);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(6, 2, 6, 2);
    field->setParent(box);
    layout->addWidget(field);
    return box;
}

// Buttons, fields, labels and styled views in one column.
class GalleryScreen : public ViewController {
public:
    GalleryScreen() { setObjectName(QStringLiteral("Gallery")); }

protected:
    // Builds the screen from top to bottom: the order of the calls on the column is the order on
    // screen. The widgets are children of the screen, or of a box that is, so Qt deletes them with
    // it.
    void viewDidLoad() override {
        setTitle(QStringLiteral("Toolkit"));
        // A plain widget paints its palette's Window colour only when it fills its background, so
        // this flag and the palette change below need each other.
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, kBackground);
        setPalette(p);
        navigationItem().setLeftItem(BarButtonItem::system(BarButtonItem::Kind::Cancel, {}));
        navigationItem().setRightItems(
            {editButtonItem(), BarButtonItem::system(BarButtonItem::Kind::Trash, {})});

        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 16, 16, 16);
        column->setSpacing(10);

        column->addWidget(heading(QStringLiteral("BUTTONS"), this));
        // Made without a parent: addLayout() below hands the row to the column, which then owns
        // it.
        auto* buttons = new QHBoxLayout();
        buttons->setSpacing(8);
        buttons->addWidget(filled(QStringLiteral("Save"), tint(), this));
        auto* bordered = new Button(QStringLiteral("Share"), this);
        bordered->setSymbol(QStringLiteral("chevron.left"));
        bordered->setBorder(tint(), 1);
        bordered->setCornerRadius(8);
        bordered->setContentInsets(QMarginsF(12, 8, 14, 8));
        buttons->addWidget(bordered);
        auto* off = filled(QStringLiteral("Off"), kGreen, this);
        off->setDisabledLook(true);
        buttons->addWidget(off);
        auto* busy = filled(QStringLiteral("Busy"), kOrange, this);
        // Keeps room for the activity display, however little width the button would ask for while
        // it shows.
        busy->setMinimumWidth(72);
        buttons->addWidget(busy);
        busy->setShowsActivity(true);
        // The stretch takes the spare width, so the buttons stay together on the left instead of
        // spreading over the row.
        buttons->addStretch();
        column->addLayout(buttons);

        column->addWidget(heading(QStringLiteral("FIELDS"), this));
        // No parent yet; fieldBox() gives it one.
        auto* name = new TextField();
        name->setPlaceholder(QStringLiteral("Project name"));
        name->setClearButton(true);
        column->addWidget(fieldBox(name, this));
        auto* password = new TextField();
        password->setSecureEntry(true);
        password->setText(QStringLiteral("secret"));
        column->addWidget(fieldBox(password, this));
        // Links the two fields once both exist, from the name to the password.
        name->setNextField(password);

        column->addWidget(heading(QStringLiteral("LABELS"), this));
        auto* wrapped = new AttributedLabel(this);
        wrapped->setNumberOfLines(2);
        wrapped->setFont(Fonts::system(15));
        // The second argument repeats the marker that stands in the sentence, and the third names
        // the symbol that goes with it. Change the marker in both places or in neither.
        wrapped->setText(
            QStringLiteral("Tap %1$@ to go back to the screen you came from, or keep reading this "
                           "long sentence, which ends after two lines."),
            QStringLiteral("%1$@"), QStringLiteral("chevron.left"));
        column->addWidget(wrapped);
        auto* shrunk =
            new AttributedLabel(QStringLiteral("A title that shrinks to fit its single line"), this);
        shrunk->setFont(Fonts::system(24, Fonts::Weight::Bold));
        shrunk->setShrinksToFit(true, 0.5);
        column->addWidget(shrunk);

        column->addWidget(heading(QStringLiteral("VIEWS"), this));
        auto* views = new QHBoxLayout();
        views->setSpacing(14);
        auto* card = new StyledView(this);
        card->setBackgroundColor(cardColor());
        card->setCornerRadius(12);
        card->setFixedSize(90, 60);
        views->addWidget(card);
        auto* gradient = new StyledView(this);
        // Only two opposite corners are rounded, unlike the card's, which shows the choice of
        // corners.
        gradient->setCornerRadius(12, StyledView::TopLeft | StyledView::BottomRight);
        // The two points differ in both coordinates, so the gradient runs aslant from the tint to
        // the green.
        gradient->insertGradient(QStringLiteral("gradient"),
                                 Gradient{{tint(), kGreen}, {}, {0, 0.2}, {1, 0.5}});
        gradient->setFixedSize(90, 60);
        views->addWidget(gradient);
        // No background colour is set, which leaves the dashed border as the only thing this view
        // is given to show.
        auto* dashed = new StyledView(this);
        dashed->setBorder(kOrange, 2, StyledView::BorderStyle::Dashed, 6);
        dashed->setCornerRadius(8);
        dashed->setFixedSize(90, 60);
        views->addWidget(dashed);
        views->addStretch();
        column->addLayout(views);
        // Shadow{} gives the card a shadow with the type's default values.
        card->setShadow(Shadow{});

        auto* progressRow = new QHBoxLayout();
        auto* spinner = new ActivityIndicator(this);
        // Fixed at its own size hint, so the row cannot stretch the spinner; the progress bar,
        // added with stretch 1, takes the remaining width.
        spinner->setFixedSize(spinner->sizeHint());
        spinner->startAnimating();
        progressRow->addWidget(spinner);
        auto* progress = new ProgressView(this);
        progress->setFixedHeight(6);
        progress->setProgress(0.6);
        progressRow->addWidget(progress, 1);
        column->addLayout(progressRow);
        // Takes the height left over, which keeps the sections packed at the top of a tall window.
        column->addStretch();
    }
};

// A screen with a title and one text, used as a second tab and as the background of the alert. The
// text is kept in a member because the label is made in viewDidLoad(), after the constructor has
// returned.
class PlainScreen : public ViewController {
public:
    explicit PlainScreen(const QString& name, const QString& text) : text_(text) { setObjectName(name); }

protected:
    void viewDidLoad() override {
        // The name given to the constructor serves twice, as object name and as title, so changing
        // one changes the other.
        setTitle(objectName());
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, kBackground);
        setPalette(p);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(20, 20, 20, 20);
        auto* label = new AttributedLabel(text_, this);
        label->setNumberOfLines(0);
        column->addWidget(label);
        column->addStretch();
    }

private:
    QString text_;
};

// A dark card with a spinner and a text along the bottom of a clear overlay.
QWidget* loadingBanner(Window& window) {
    // Made without a parent; the caller passes it on to the window's overlays.
    auto* overlay = new QWidget();
    overlay->setObjectName(QStringLiteral("loadingOverlay"));
    // Mouse events pass through the overlay and its children, the banner included, to the screen
    // beneath.
    overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* banner = new StyledView(overlay);
    banner->setBackgroundColor(QColor(72, 72, 74));
    banner->setCornerRadius(5);
    banner->resize(260, 30);
    // Placed by hand from the window's size at this moment: centred, with its top 120 above the
    // bottom edge. In a window of 1000 by 700 it lands at (370, 580) and ends 90 above the bottom.
    // Nothing here moves it if the window is resized later.
    banner->move((window.width() - 260) / 2, window.height() - 120);
    auto* spinner = new ActivityIndicator(banner);
    spinner->setColor(Qt::white);
    spinner->move(10, 5);
    spinner->startAnimating();
    auto* text = new AttributedLabel(QStringLiteral("Loading…"), banner);
    text->setFont(Fonts::system(13));
    text->setTextColor(Qt::white);
    // Starts to the right of the spinner and ends at 250, which leaves 10 free at the card's right
    // edge.
    text->setGeometry(40, 0, 210, 30);
    return overlay;
}

// Puts two navigation stacks under a tab bar, makes that the window's root, and then shows the
// loading banner over it. The window must already have its size, because loadingBanner() computes
// the card's position from it.
void buildGallery(Window& window) {
    auto* tabs = new TabBarController();
    tabs->setObjectName(QStringLiteral("Tabs"));
    auto* controls = new NavigationController(new GalleryScreen());
    // The bar gets a coloured gradient here, so its title and items are turned white to stand out
    // against it.
    controls->navigationBar()->setGradient(QColor(90, 200, 250), tint());
    controls->navigationBar()->setTitleColor(Qt::white);
    controls->navigationBar()->setTintColor(Qt::white);
    controls->tabBarItem().setTitle(QStringLiteral("Controls"));
    controls->tabBarItem().setSymbol(QStringLiteral("eye"));
    auto* more =
        new NavigationController(new PlainScreen(QStringLiteral("More"), QStringLiteral("More screens")));
    more->tabBarItem().setTitle(QStringLiteral("More"));
    more->tabBarItem().setSymbol(QStringLiteral("trash"));
    more->tabBarItem().setBadge(QString());
    tabs->setViewControllers({controls, more});
    window.setRootViewController(tabs);
    window.overlays().show(QString::fromLatin1(OverlayHost::kBanner), loadingBanner(window));
}

// Sets the root first, so that the navigation controller is already in the window when it presents
// the alert.
void buildAlert(Window& window) {
    auto* navigation = new NavigationController(new PlainScreen(
        QStringLiteral("Projects"), QStringLiteral("The projects of the user would be listed here.")));
    window.setRootViewController(navigation);
    auto* alert =
        new AlertController(QStringLiteral("New project"), QStringLiteral("Give the project a name."));
    // The callback receives the alert's own field to set up; here it only sets the placeholder.
    alert->addTextField([](TextField* field) { field->setPlaceholder(QStringLiteral("Name")); });
    // Neither action is given a handler, so the sample attaches no work of its own to either
    // choice.
    alert->addAction(QStringLiteral("Cancel"), AlertController::Action::Style::Cancel);
    alert->addAction(QStringLiteral("Create"));
    navigation->present(alert, false);
}

// Constructing these objects is what registers the samples, before main() runs. Nothing refers to
// them by name, so the file has to be linked in for its samples to appear. Both use the defaults:
// all profiles, and no need for GL.
const ScreenRegistry::SampleRegistration kGallery(QStringLiteral("ToolkitGallery"), buildGallery);
const ScreenRegistry::SampleRegistration kAlert(QStringLiteral("ToolkitAlert"), buildAlert);

} // namespace

} // namespace toolkit
