// Samples of the search bar and the value controls for the screenshot harness: a screen
// with a search controller in its navigation bar, a segmented control, switches, sliders
// and a colour well; and a picker popover opened from a button (a sheet on a phone).
#include <QBoxLayout>
#include <QDate>

#include "GUI/Toolkit/AttributedLabel.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/ColorWell.h"
#include "GUI/Toolkit/FloatSlider.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/NamedColors.h"
#include "GUI/Toolkit/NavigationController.h"
#include "GUI/Toolkit/NavigationItem.h"
#include "GUI/Toolkit/PickerPopover.h"
#include "GUI/Toolkit/ScreenRegistry.h"
#include "GUI/Toolkit/SearchBar.h"
#include "GUI/Toolkit/SearchController.h"
#include "GUI/Toolkit/SegmentedControl.h"
#include "GUI/Toolkit/Switch.h"
#include "GUI/Toolkit/Window.h"

namespace toolkit {

namespace {

const QColor kBackground(242, 242, 247);
const QColor kGreen(52, 199, 89);

// The parent owns the label; a layout that it is added to later only places it.
AttributedLabel* label(const QString& text, QWidget* parent, double points = 15) {
    auto* label = new AttributedLabel(text, parent);
    label->setFont(Fonts::system(points));
    label->setTextColor(NamedColors::named(NamedColors::kTextPrimary));
    return label;
}

// A label at the left and a control at the right.
QHBoxLayout* row(const QString& text, QWidget* control, QWidget* parent) {
    // The line has no parent yet. The caller must add it to another layout, which then takes it
    // over, as viewDidLoad() does with addLayout().
    auto* line = new QHBoxLayout();
    line->addWidget(label(text, parent));
    // The stretch takes the spare width between the two, which pushes the control to the right
    // edge.
    line->addStretch();
    line->addWidget(control);
    return line;
}

// Builds a still arrangement: no signal is connected, so moving one control changes nothing in the
// others.
class ControlsScreen : public ViewController {
public:
    ControlsScreen() { setObjectName(QStringLiteral("Controls")); }

protected:
    void viewDidLoad() override {
        setTitle(QStringLiteral("Controls"));
        // The fill and the palette work together: Qt fills the widget with the palette's Window
        // colour only when autoFillBackground is on. The palette is copied, changed in that one
        // role and set back, so its other colours stay.
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, kBackground);
        setPalette(p);

        auto* search = new SearchController(this);
        search->searchBar()->setPlaceholder(QStringLiteral("Search projects"));
        search->searchBar()->setFieldColors(NamedColors::named(NamedColors::kBackgroundPrimary),
                                            NamedColors::named(NamedColors::kTextPrimary),
                                            NamedColors::named(NamedColors::kTextTertiary));
        navigationItem().setSearchController(search);

        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 16, 16, 16);
        column->setSpacing(14);

        auto* sort = new SegmentedControl(QStringList{"Date", "Name", "Size"}, this);
        // Indexes count from 0, so this selects "Name".
        sort->setSelectedIndex(1);
        sort->setSelectedTint(NamedColors::named(NamedColors::kTint));
        sort->setSelectedTextColor(Qt::white);
        column->addWidget(sort);

        auto* symbols = new SegmentedControl(this);
        symbols->addImageSegment(QStringLiteral("magnifyingglass"));
        symbols->addImageSegment(QStringLiteral("trash"));
        symbols->setSelectedIndex(0);
        symbols->setFixedWidth(120);
        column->addWidget(symbols);

        auto* share = new Switch(this);
        share->setOn(true);
        share->setOnTint(kGreen);
        column->addLayout(row(QStringLiteral("Share the project file"), share, this));
        // Left in its initial state, unlike the switch above, which is turned on and given its own
        // tint.
        auto* upload = new Switch(this);
        column->addLayout(row(QStringLiteral("Upload the model"), upload, this));

        auto* opacity = new FloatSlider(Qt::Horizontal, this);
        opacity->setValue(0.4f);
        column->addWidget(label(QStringLiteral("Opacity"), this));
        column->addWidget(opacity);

        auto* wall = new QHBoxLayout();
        auto* height = new FloatSlider(Qt::Vertical, this);
        // The range comes before the value, so 2.5 is set against the limits it belongs to. It
        // lies about four fifths of the way up: (2.5 - 0.3) / 2.7 is roughly 0.81.
        height->setRange(0.3f, 3.0f);
        height->setValue(2.5f);
        // A fixed height keeps this vertical slider at 140 whatever the height of the screen, and
        // with it sets the least height of the row.
        height->setFixedHeight(140);
        height->setMaximumTrackColor(NamedColors::named(NamedColors::kIconSecondary));
        wall->addWidget(height);
        wall->addWidget(label(QStringLiteral("Wall height"), this));
        wall->addStretch();
        auto* well = new ColorWell(this);
        well->setTitle(QStringLiteral("Colours"));
        well->setSelectedColor(Color::fromRgb8(255, 149, 0));
        wall->addWidget(well);
        column->addLayout(wall);
        // Takes the height left over, so the controls keep together at the top instead of
        // spreading down the screen.
        column->addStretch();
    }
};

// A plain screen whose one button serves as the anchor of the picker. The button is public because
// buildPicker() needs it, and it stays null until viewDidLoad() has run.
class PickerHost : public ViewController {
public:
    PickerHost() { setObjectName(QStringLiteral("PickerHost")); }

    Button* button = nullptr;

protected:
    void viewDidLoad() override {
        setTitle(QStringLiteral("Birth date"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 24, 16, 16);
        button = new Button(QStringLiteral("Choose a date"), this);
        button->setTitleColor(NamedColors::named(NamedColors::kTint));
        column->addWidget(button, 0, Qt::AlignLeft);
        column->addStretch();
    }
};

void buildControls(Window& window) {
    window.setRootViewController(new NavigationController(new ControlsScreen()));
}

// The order matters: the host goes into the window first, then its view is loaded, which creates
// the button, then the window is laid out, which gives the button its place. Only after that is
// the picker tied to the button and presented.
void buildPicker(Window& window) {
    auto* host = new PickerHost();
    auto* navigation = new NavigationController(host);
    window.setRootViewController(navigation);
    // The anchor is placed before the popover is.
    host->loadViewIfNeeded();
    // Lays the window out now rather than at a later turn of the event loop, so that the button
    // has its geometry when present() is called below.
    layoutIfNeeded(&window);
    PickerPopover* picker = PickerPopover::makeDate(QDate(1990, 6, 15), QDate(1900, 1, 1), QDate(2024, 1, 1),
                                                    QStringLiteral("Done"));
    // Reads host->button, which would still be null had the view not been loaded above.
    picker->setSourceView(host->button);
    host->present(picker, false);
}

// Each registration is a separate sample with its own name and builder, so the picker can be shown
// without the controls screen. Both are made during static initialisation.
const ScreenRegistry::SampleRegistration kControls(QStringLiteral("ControlsGallery"), buildControls);
const ScreenRegistry::SampleRegistration kPicker(QStringLiteral("ControlsPicker"), buildPicker);

} // namespace

} // namespace toolkit
