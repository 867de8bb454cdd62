// The settings panel's construction: its content, the controls' looks and texts, and the
// values read from the core. What the controls do is in SettingsViewActions.cpp.
#include "GUI/EditorPanels/SettingsView.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "GUI/AppShell/ViewExtensions.h"
#include "GUI/Bindings/Application.h"
#include "GUI/Bindings/Architecture.h"
#include "GUI/Bindings/DayTimeManager.h"
#include "GUI/Bindings/Settings.h"
#include "GUI/EditorPanels/BarContentView.h"
#include "GUI/EditorPanels/BarStyle.h"
#include "GUI/EditorPanels/SpeedButton.h"
#include "GUI/Toolkit/Defaults.h"
#include "GUI/Toolkit/Fonts.h"
#include "GUI/Toolkit/Palette.h"

namespace editorpanels {

namespace {

// Used for the left and right margins of the rows and of the header, so one change keeps both in
// step.
constexpr int kSettingsRowInset = 16;
constexpr int kSettingsRowSpacing = 8;
constexpr int kSettingsFontSize = 15;
constexpr int kSettingsIconPoints = 24;
// A 24 by 24 picture in a 36 by 36 button leaves 12 spare in each direction, which widens the area
// that takes the click.
constexpr int kSettingsIconButtonSide = 36;
constexpr int kSettingsFieldWidth = 96;
constexpr int kSettingsHeaderHeight = 56;
constexpr int kSettingsCreditsHeight = 48;
constexpr int kSettingsFooterHeight = 8;

QColor mainColour() {
    return toolkit::Palette::vmraMainColor().toQColor();
}

QColor thirdColour() {
    return toolkit::Palette::vmraThirdColor().toQColor();
}

// Word wrap lets a long translated text grow downwards instead of widening the row, which matters
// because the column cannot scroll sideways. The name is read as Latin-1, so keep it plain ASCII.
QLabel* makeSettingsLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(toolkit::Fonts::system(kSettingsFontSize));
    label->setWordWrap(true);
    return label;
}

// The row starts without a parent and belongs to nobody until buildRows hands it to the stack view
// at its end. Its layout is installed by passing the row to the constructor, which is what lets
// columnOf find it again.
QWidget* makeSettingsRow(const char* name) {
    auto* row = new QWidget();
    row->setObjectName(QString::fromLatin1(name));
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(kSettingsRowInset, kSettingsRowSpacing, kSettingsRowInset,
                               kSettingsRowSpacing);
    column->setSpacing(kSettingsRowSpacing);
    return row;
}

// The cast is unchecked: it holds for rows from makeSettingsRow, whose layout is a QVBoxLayout.
// The credits row is made differently and must not be passed here.
QBoxLayout* columnOf(QWidget* row) {
    return static_cast<QBoxLayout*>(row->layout());
}

// A button that shows one of the panel's pictures (black artwork).
toolkit::Button* makeSettingsIconButton(QWidget* parent, const char* name, const char* image) {
    auto* button = new toolkit::Button(parent);
    button->setObjectName(QString::fromLatin1(name));
    requireIcon(QString::fromLatin1(image));
    button->setImage(QString::fromLatin1(image));
    button->setImageSize(QSizeF(kSettingsIconPoints, kSettingsIconPoints));
    button->setBackgroundColor(Qt::transparent);
    // The fixed size keeps the button from stretching, so a slider or label beside it gets the
    // rest of the line.
    button->setFixedSize(kSettingsIconButtonSide, kSettingsIconButtonSide);
    return button;
}

toolkit::Switch* makeSettingsSwitch(QWidget* parent, const char* name) {
    auto* control = new toolkit::Switch(parent);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

// A label and a switch on one line.
QHBoxLayout* labelAndSwitch(QLabel* label, toolkit::Switch* control) {
    // Made without a parent: the caller must add it to a row's column, which then owns it. The
    // label and the switch already belong to the row.
    auto* line = new QHBoxLayout();
    line->setSpacing(kSettingsRowSpacing);
    // The label takes all the spare width, which pushes the switch to the right edge; the switch
    // stays centred when the label wraps to several lines.
    line->addWidget(label, 1);
    line->addWidget(control, 0, Qt::AlignVCenter);
    return line;
}

} // namespace

// Lets the base class handle the event with still_ raised, so a slot called meanwhile can tell
// through isStill() that the pointer did not drag the thumb, then restores the old value. With the
// value at 0.2, a press on the track may take the base to 0.35; the thumb then returns to 0.2. The
// comparison can be exact, because an untouched value is the very same float. The flag is already
// down when the value is put back.
template <typename Handle> void SettingsWallSlider::still(Handle handle) {
    const float before = value();
    still_ = true;
    handle();
    still_ = false;
    // The base brought the thumb under the pointer: it goes back.
    if (value() != before) setValue(before);
}

// Each press starts a new gesture, so the mark of an earlier drag is cleared first. The base still
// receives the press, as it needs it to follow the moves that come next.
void SettingsWallSlider::mousePressEvent(QMouseEvent* event) {
    moved_ = false;
    still([&] { toolkit::FloatSlider::mousePressEvent(event); });
}

void SettingsWallSlider::mouseMoveEvent(QMouseEvent* event) {
    // Only a move that arrives while the slider is tracking makes the gesture a drag. The mark is
    // set before the base runs, and the move is not wrapped in still(), so from here on the thumb
    // follows the pointer.
    if (isTracking()) moved_ = true;
    toolkit::FloatSlider::mouseMoveEvent(event);
}

void SettingsWallSlider::mouseReleaseEvent(QMouseEvent* event) {
    // After a drag the base ends the gesture normally and the value it reaches is kept. Without
    // one, the release is handled as still too, so a plain click leaves the value it found.
    if (moved_) return toolkit::FloatSlider::mouseReleaseEvent(event);
    still([&] { toolkit::FloatSlider::mouseReleaseEvent(event); });
}

// setupView runs during construction, so it and the virtual methods it calls resolve to this
// class's versions: an override in a subclass is not reached from here.
SettingsView::SettingsView(QWidget* parent) : NibBacked<toolkit::StyledView>(parent) {
    setupView();
}

// Builds the widget tree only; translated texts, colours, ranges and values come later in
// configureControls. The root must stay a StyledView, since setupView casts view() to that type
// without a check.
QWidget* SettingsView::loadViewFromNib() {
    auto* content = new BarContentView();
    content->setObjectName(QStringLiteral("settingsContent"));
    // Has to come before the column is laid out below, because it creates headerView_.
    buildHeader(content);

    scrollView_ = new QScrollArea(content);
    scrollView_->setObjectName(QStringLiteral("scrollView"));
    scrollView_->setFrameShape(QFrame::NoFrame);
    // The column follows the viewport's width, so labels wrap inside it. With the horizontal bar
    // switched off, anything wider could not be reached.
    scrollView_->setWidgetResizable(true);
    scrollView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The desktop shows the scroll bar whenever the rows overflow.
    scrollView_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The column on the card's white, whatever the window's colour.
    QPalette card = scrollView_->palette();
    card.setColor(QPalette::Window, Qt::white);
    scrollView_->setPalette(card);
    scrollView_->viewport()->setPalette(card);
    // Setting the palette is not enough: without auto fill the viewport would not paint that white
    // as its own background.
    scrollView_->viewport()->setAutoFillBackground(true);
    stackView_ = new toolkit::StackView(toolkit::StackView::Axis::Vertical);
    stackView_->setObjectName(QStringLiteral("stackView"));
    stackView_->setPalette(card);
    // Needs stackView_ to exist, and fills it before setWidget below, since Qt expects the
    // widget's layout to be in place by then. setWidget also gives the column its owner: it was
    // created without a parent.
    buildRows();
    scrollView_->setWidget(stackView_);

    footerView_ = new QWidget(content);
    footerView_->setObjectName(QStringLiteral("footerView"));
    footerView_->setFixedHeight(kSettingsFooterHeight);

    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Only the scroll view has a stretch factor, so it takes the height the fixed parts leave. In
    // a card 600 high, with the header at 56 and the footer hidden, it gets 544.
    column->addWidget(headerView_);
    column->addWidget(scrollView_, 1);
    column->addWidget(footerView_);
    return content;
}

// Creates the header with the title on the left and the mode segments on the right, held apart by
// the stretch between them. The title's text is set in configureControls.
void SettingsView::buildHeader(QWidget* content) {
    headerView_ = new QWidget(content);
    headerView_->setObjectName(QStringLiteral("headerView"));
    headerView_->setFixedHeight(kSettingsHeaderHeight);
    titleButton_ = new toolkit::Button(headerView_);
    titleButton_->setObjectName(QStringLiteral("titleButton"));
    titleButton_->setBackgroundColor(Qt::transparent);
    titleButton_->setTitleColor(Qt::black);
    // The mode segments' titles are the layout's own, not translated.
    segmentedControl_ =
        new toolkit::SegmentedControl({QStringLiteral("2D"), QStringLiteral("3D")}, headerView_);
    // The order of the titles fixes the indices that the mode switch works with: 2D has to stay at
    // 0 and 3D at 1.
    segmentedControl_->setObjectName(QStringLiteral("segmentedControl"));
    auto* line = new QHBoxLayout(headerView_);
    line->setContentsMargins(kSettingsRowInset, 0, kSettingsRowInset, 0);
    line->addWidget(titleButton_);
    line->addStretch();
    line->addWidget(segmentedControl_);
}

// Creates every row with its controls as children, stores them in the members, and adds the rows
// to the stack in one go at the end. Apart from the fixed captions of the speed buttons, the texts
// are left to configureControls, so the labels and the two lower segmented controls are still
// empty when this returns.
void SettingsView::buildRows() {
    // Time of day.
    lightView_ = makeSettingsRow("lightView");
    lightLabel_ = makeSettingsLabel(lightView_, "lightLabel");
    midnightButton_ = makeSettingsIconButton(lightView_, "midnightButton", "settings_black_midnight_icon");
    dayLightButton_ = makeSettingsIconButton(lightView_, "dayLightButton", "settings_black_daylight_icon");
    lightSlider_ = new toolkit::FloatSlider(Qt::Horizontal, lightView_);
    lightSlider_->setObjectName(QStringLiteral("lightSlider"));
    nightLightButton_ = makeSettingsIconButton(lightView_, "nightLightButton", "settings_black_night_icon");
    auto* lightLine = new QHBoxLayout();
    // The midnight and night buttons stand at the slider's two ends, matching their factors 0 and
    // 1; the daylight button, at 0.5, stands in the title line.
    lightLine->addWidget(midnightButton_);
    lightLine->addWidget(lightSlider_, 1);
    lightLine->addWidget(nightLightButton_);
    auto* lightTitle = new QHBoxLayout();
    lightTitle->addWidget(lightLabel_, 1);
    lightTitle->addWidget(dayLightButton_);
    columnOf(lightView_)->addLayout(lightTitle);
    columnOf(lightView_)->addLayout(lightLine);

    // The wall defaults: a title with its reset button, then the field and the slider.
    const auto wallRow = [](const char* rowName, const char* labelName, const char* buttonName,
                            const char* fieldName, const char* sliderName, QPointer<QWidget>& row,
                            QPointer<QLabel>& label, QPointer<toolkit::Button>& reset,
                            QPointer<toolkit::TextField>& field, QPointer<SettingsWallSlider>& slider) {
        // The last five parameters are references to the view's members, so the lambda fills them
        // without capturing this.
        row = makeSettingsRow(rowName);
        label = makeSettingsLabel(row, labelName);
        reset = makeSettingsIconButton(row, buttonName, "settings_black_reset_icon");
        field = new toolkit::TextField(row);
        field->setObjectName(QString::fromLatin1(fieldName));
        field->setFixedWidth(kSettingsFieldWidth);
        field->setAlignment(Qt::AlignCenter);
        // A plain FloatSlider, as used for the light, would move on a click on its track; here
        // that would change the default for new walls by accident.
        slider = new SettingsWallSlider(row);
        slider->setObjectName(QString::fromLatin1(sliderName));
        auto* title = new QHBoxLayout();
        title->addWidget(label, 1);
        title->addWidget(reset);
        auto* values = new QHBoxLayout();
        values->setSpacing(kSettingsRowSpacing);
        values->addWidget(field);
        values->addWidget(slider, 1);
        columnOf(row)->addLayout(title);
        columnOf(row)->addLayout(values);
    };
    // The five names are all plain strings, so the compiler will not notice two of them swapped.
    // Keep them in the order of row, label, button, field, slider, like the members after them.
    wallRow("thicknessView", "thicknessLabel", "thicknessButton", "thicknessTextField", "thicknessSlider",
            thicknessView_, thicknessLabel_, thicknessButton_, thicknessTextField_, thicknessSlider_);
    wallRow("heightView", "heightLabel", "heightButton", "heightTextField", "heightSlider", heightView_,
            heightLabel_, heightButton_, heightTextField_, heightSlider_);

    // The day and night's speeds.
    animationView_ = makeSettingsRow("animationView");
    animationLabel_ = makeSettingsLabel(animationView_, "animationLabel");
    // The captions are literals that match the speeds 0, 2 and 4 held in the
    // defaultTimeSimulationSpeed members; change both together. The names count positions, not
    // speeds: speedOneButton_ is ×2 and speedTwoButton_ is ×4.
    speedZeroButton_ = new SpeedButton(QStringLiteral("0"), animationView_);
    speedZeroButton_->setObjectName(QStringLiteral("speedZeroButton"));
    speedOneButton_ = new SpeedButton(QStringLiteral("×2"), animationView_);
    speedOneButton_->setObjectName(QStringLiteral("speedOneButton"));
    speedTwoButton_ = new SpeedButton(QStringLiteral("×4"), animationView_);
    speedTwoButton_->setObjectName(QStringLiteral("speedTwoButton"));
    auto* speeds = new QHBoxLayout();
    speeds->setSpacing(kSettingsRowSpacing);
    for (SpeedButton* button : {speedZeroButton_.data(), speedOneButton_.data(), speedTwoButton_.data()}) {
        // Expanding lets the three buttons fill the row's width between them, while Fixed keeps
        // their height.
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        speeds->addWidget(button);
    }
    columnOf(animationView_)->addWidget(animationLabel_);
    columnOf(animationView_)->addLayout(speeds);

    // Rendering.
    renderingView_ = makeSettingsRow("renderingView");
    advancedRenderingLabel_ = makeSettingsLabel(renderingView_, "advancedRenderingLabel");
    advancedRenderingSwitch_ = makeSettingsSwitch(renderingView_, "advancedRenderingSwitch");
    cellShadingLabel_ = makeSettingsLabel(renderingView_, "cellShadingLabel");
    cellShadingSwitch_ = makeSettingsSwitch(renderingView_, "cellShadingSwitch");
    columnOf(renderingView_)->addLayout(labelAndSwitch(advancedRenderingLabel_, advancedRenderingSwitch_));
    columnOf(renderingView_)->addLayout(labelAndSwitch(cellShadingLabel_, cellShadingSwitch_));

    // The plan's theme; its text field is part of the layout and stays out of sight.
    themesView_ = makeSettingsRow("themesView");
    themesLabel_ = makeSettingsLabel(themesView_, "themesLabel");
    themesTextField_ = new toolkit::TextField(themesView_);
    themesTextField_->setObjectName(QStringLiteral("themesTextField"));
    themesTextField_->hide();
    // Starts without segments, because their titles are translated and are added in
    // configureControls.
    themesSegmentedControl_ = new toolkit::SegmentedControl(themesView_);
    themesSegmentedControl_->setObjectName(QStringLiteral("themesSegmentedControl"));
    columnOf(themesView_)->addWidget(themesLabel_);
    columnOf(themesView_)->addWidget(themesSegmentedControl_);

    roomView_ = makeSettingsRow("roomView");
    roomLabel_ = makeSettingsLabel(roomView_, "roomLabel");
    roomSwitch_ = makeSettingsSwitch(roomView_, "roomSwitch");
    columnOf(roomView_)->addLayout(labelAndSwitch(roomLabel_, roomSwitch_));

    measureUnitsView_ = makeSettingsRow("measureUnitsView");
    measureUnitsLabel_ = makeSettingsLabel(measureUnitsView_, "measureUnitsLabel");
    measureUnitsSegmentedControl_ = new toolkit::SegmentedControl(measureUnitsView_);
    measureUnitsSegmentedControl_->setObjectName(QStringLiteral("measureUnitsSegmentedControl"));
    columnOf(measureUnitsView_)->addWidget(measureUnitsLabel_);
    columnOf(measureUnitsView_)->addWidget(measureUnitsSegmentedControl_);

    padView_ = makeSettingsRow("padView");
    padLabel_ = makeSettingsLabel(padView_, "padLabel");
    padSwitch_ = makeSettingsSwitch(padView_, "padSwitch");
    columnOf(padView_)->addLayout(labelAndSwitch(padLabel_, padSwitch_));

    scaleView_ = makeSettingsRow("scaleView");
    scaleLabel_ = makeSettingsLabel(scaleView_, "scaleLabel");
    scaleSwitch_ = makeSettingsSwitch(scaleView_, "scaleSwitch");
    columnOf(scaleView_)->addLayout(labelAndSwitch(scaleLabel_, scaleSwitch_));

    vrView_ = makeSettingsRow("vrView");
    vrLabel_ = makeSettingsLabel(vrView_, "vrLabel");
    vrSwitch_ = makeSettingsSwitch(vrView_, "vrSwitch");
    columnOf(vrView_)->addLayout(labelAndSwitch(vrLabel_, vrSwitch_));

    // The credits: a button over the whole row, its label in the middle.
    creditsView_ = new toolkit::StyledView();
    // This row is a StyledView so that it can be given a background colour. The member is a plain
    // QWidget pointer, hence the cast back in configureControls.
    creditsView_->setObjectName(QStringLiteral("creditsView"));
    creditsView_->setFixedHeight(kSettingsCreditsHeight);
    creditsLabel_ = makeSettingsLabel(creditsView_, "creditsLabel");
    creditsLabel_->setAlignment(Qt::AlignCenter);
    // The label lies over the button, so without this it would catch the clicks meant for the
    // button.
    creditsLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // White text, because the row is later painted in the main colour.
    QPalette onMain = creditsLabel_->palette();
    onMain.setColor(QPalette::WindowText, Qt::white);
    creditsLabel_->setPalette(onMain);
    creditsButton_ = new toolkit::Button(creditsView_);
    creditsButton_->setObjectName(QStringLiteral("creditsButton"));
    creditsButton_->setBackgroundColor(Qt::transparent);
    toolkit::pinEdges(creditsButton_, creditsView_);
    toolkit::pinEdges(creditsLabel_, creditsView_);
    // Siblings stack in the order they were created, and the label was created before the button,
    // so it has to be lifted above it.
    creditsLabel_->raise();

    // This is the order on screen, top to bottom, for both modes together. A new row that belongs
    // to one mode only also has to join that mode's group in showSettingsGroups, or it shows in
    // both.
    for (QWidget* row :
         {lightView_.data(), thicknessView_.data(), heightView_.data(), animationView_.data(),
          renderingView_.data(), themesView_.data(), roomView_.data(), measureUnitsView_.data(),
          padView_.data(), scaleView_.data(), vrView_.data(), creditsView_.data()})
        stackView_->addArrangedSubview(row);
}

// The base call comes first, because view() and the control members are used straight after it.
// configureControls comes last, once the card is styled and the fields are connected.
void SettingsView::setupView() {
    NibBacked<toolkit::StyledView>::setupView();
    // The card: white, rounded, clipped; the shadow on the panel around it.
    auto* content = static_cast<toolkit::StyledView*>(view());
    setBackgroundColor(Qt::transparent);
    content->setBackgroundColor(Qt::white);
    content->setCornerRadius(kCornerRadius);
    // The panel and the card inside it share one radius, so their outlines agree.
    setCornerRadius(kCornerRadius);
    shell::addStandardShadow(*this);
    // The fields are wired for two moments only, the start of editing and Return; no connection
    // here reacts to single keystrokes. The lambdas pass the field along, so one handler serves
    // both fields.
    connect(thicknessTextField_, &toolkit::TextField::editingBegan, this,
            [this] { textFieldDidBeginEditing(thicknessTextField_); });
    connect(heightTextField_, &toolkit::TextField::editingBegan, this,
            [this] { textFieldDidBeginEditing(heightTextField_); });
    // The handler's bool result is dropped here, so returning false does not hold anything back.
    connect(thicknessTextField_, &toolkit::TextField::returnTyped, this,
            [this] { textFieldShouldReturn(thicknessTextField_); });
    connect(heightTextField_, &toolkit::TextField::returnTyped, this,
            [this] { textFieldShouldReturn(heightTextField_); });
    configureControls();
}

// Works in a fixed order: looks, texts, the visible group, the connections, then the values. The
// connections already exist when the values are set, so a control that announced a value set by
// code would run its handler here and write the setting back.
void SettingsView::configureControls() {
    bindings::Application& app = coreApp();
    bindings::Settings& settings = app.getSettings();
    bindings::DayTimeManager& dayTime = app.getDayTimeManager();
    bindings::Architecture& architecture = app.getArchitecture();
    const QColor main = mainColour();
    const QColor third = thirdColour();

    // A hidden widget takes no room in the layout, so the scrolling column reaches down to the
    // card's bottom edge.
    footerView_->hide();
    static_cast<toolkit::StyledView*>(creditsView_.data())->setBackgroundColor(main);
    vrView_->show();

    for (toolkit::SegmentedControl* control :
         {segmentedControl_.data(), themesSegmentedControl_.data(), measureUnitsSegmentedControl_.data()}) {
        shell::applyColors(*control, third, main);
        control->setBackgroundColor(third);
    }
    // A new switch has to be added both here, for its colours, and to the list of names below, for
    // its accessible name.
    for (toolkit::Switch* control :
         {advancedRenderingSwitch_.data(), cellShadingSwitch_.data(), roomSwitch_.data(), padSwitch_.data(),
          scaleSwitch_.data(), vrSwitch_.data()}) {
        control->setOnTint(main);
        control->setOffBackground(third);
    }
    // A braced list needs one element type, so the two wall sliders are cast to their base class.
    for (toolkit::FloatSlider* slider :
         {lightSlider_.data(), static_cast<toolkit::FloatSlider*>(thicknessSlider_),
          static_cast<toolkit::FloatSlider*>(heightSlider_)}) {
        slider->setMinimumTrackColor(main);
        slider->setMaximumTrackColor(third);
    }
    // %1 takes the colour as #rrggbb and %2 the radius: pure red with a radius of 5 gives "1px
    // solid #ff0000" and "border-radius: 5px".
    for (toolkit::TextField* field : {thicknessTextField_.data(), heightTextField_.data()})
        field->setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid %1; border-radius: %2px; }")
                                 .arg(main.name())
                                 .arg(kFieldCornerRadius));

    padLabel_->setText(toolkit::Texts::get(kPadTitle));
    titleButton_->setTitle(toolkit::Texts::get(kTitle));
    lightLabel_->setText(toolkit::Texts::get(kLightTitle));
    thicknessLabel_->setText(toolkit::Texts::get(kThicknessTitle));
    heightLabel_->setText(toolkit::Texts::get(kHeightTitle));
    animationLabel_->setText(toolkit::Texts::get(kAnimationTitle));
    advancedRenderingLabel_->setText(toolkit::Texts::get(kQualityTitle));
    cellShadingLabel_->setText(toolkit::Texts::get(kCelShadingTitle));
    themesLabel_->setText(toolkit::Texts::get(kThemesTitle));
    roomLabel_->setText(toolkit::Texts::get(kRoomNamesTitle));
    measureUnitsLabel_->setText(toolkit::Texts::get(kUnitsTitle));
    // Cleared first so that the indices start at 0: Canson 0, Milli 1, blueprint 2, as
    // readUnitsAndTheme expects. Without the clearing, any segments already there would shift
    // them.
    themesSegmentedControl_->removeAllSegments();
    for (toolkit::TextKey key : {kCansonSegment, kMilliSegment, kBlueprintSegment})
        themesSegmentedControl_->addSegment(toolkit::Texts::get(key));
    // Metric has to come first: index 0 stands for metres and 1 for the imperial units when the
    // setting is read.
    measureUnitsSegmentedControl_->removeAllSegments();
    for (toolkit::TextKey key : {kMetricSegment, kImperialSegment})
        measureUnitsSegmentedControl_->addSegment(toolkit::Texts::get(key));
    // The scale bar's text ends with its blank: "2D" follows it directly.
    scaleLabel_->setText(toolkit::Texts::get(kScaleTitle) + QStringLiteral("2D"));
    vrLabel_->setText(toolkit::Texts::get(kVrTitle));
    creditsLabel_->setText(toolkit::Texts::get(kCreditsTitle));
    // The button has no title of its own, since the visible text is a separate label, so a screen
    // reader needs the text given here.
    creditsButton_->setAccessibleName(creditsLabel_->text());
    // Each switch is named for a screen reader by its label.
    const std::pair<toolkit::Switch*, QLabel*> named[] = {{advancedRenderingSwitch_, advancedRenderingLabel_},
                                                          {cellShadingSwitch_, cellShadingLabel_},
                                                          {roomSwitch_, roomLabel_},
                                                          {padSwitch_, padLabel_},
                                                          {scaleSwitch_, scaleLabel_},
                                                          {vrSwitch_, vrLabel_}};
    // Copies the text each label has at this moment, so it has to run after the texts are set;
    // earlier, the names would be empty.
    for (const auto& [control, label] : named) control->setAccessibleName(label->text());

    // The first argument hides the 3D rows and the second keeps the 2D rows, so the panel opens on
    // the plan's settings. It follows the texts, so the column is measured with its labels filled.
    showSettingsGroups(true, false);
    addActions();

    readUnitsAndTheme();
    roomSwitch_->setOn(settings.getRoomNameDisplayed(), true);
    // Zero shows as off and any other value as on, for the quality here and the CEL shading below.
    // The switch therefore cannot tell a quality of 1 from one of 2.
    advancedRenderingSwitch_->setOn(settings.getGraphicalQuality() != 0, true);
    cellShadingSwitch_->setOn(settings.getCELShading() != 0, true);

    // The ranges first, so that no value is clamped to a slider's first range.
    lightSlider_->setRange(0, 1);
    thicknessSlider_->setRange(app.wallMinThickness(), app.wallMaxThickness());
    // As an example of the clamping, a height of 2.7 set while the slider still ran from 0 to 1
    // would end up as 1. The limits come from the core, so they are not repeated here.
    heightSlider_->setRange(app.wallMinHeight(), app.wallMaxHeight());
    updateWallDefaultText();
    lightSlider_->setValue(dayTime.getDayTimeFactor());
    thicknessSlider_->setValue(architecture.getDefaultWallThickness());
    heightSlider_->setValue(architecture.getDefaultWallHeight());

    // Only the value "Arrow" turns the switch on; any other control, the empty text included,
    // shows it as off.
    padSwitch_->setOn(settings.getCameraControl() == kArrowControl, true);
    const toolkit::Defaults defaults = toolkit::Defaults::standard();
    // This flag and the next come from the user defaults, not from the core's settings. Use the
    // shared key constants wherever they are written, so that reader and writer cannot drift
    // apart.
    scaleSwitch_->setOn(defaults.flag(kScaleViewShownKey), true);
    vrSwitch_->setOn(defaults.flag(kVrIndicatorShownKey), true);
}

// Selects the segments that match the core's unit and plan theme; it only reads the settings.
void SettingsView::readUnitsAndTheme() {
    bindings::Settings& settings = coreApp().getSettings();
    measureUnitsSegmentedControl_->setSelectedIndex(settings.getInMeters() ? 0 : 1);
    const std::string skin = settings.getSkin();
    // Each segment stands for two skin names, one from each family. "PallistoThemeMilli" fails
    // this test, matches the next and selects index 1. The comparison is exact and case-sensitive,
    // and a name outside the six leaves the selection as it was.
    if (skin == "TervaneThemeCanson" || skin == "PallistoThemeCanson")
        themesSegmentedControl_->setSelectedIndex(0);
    else if (skin == "TervaneThemeMilli" || skin == "PallistoThemeMilli")
        themesSegmentedControl_->setSelectedIndex(1);
    else if (skin == "TervaneThemeBluePrint" || skin == "PallistoThemeBluePrint")
        themesSegmentedControl_->setSelectedIndex(2);
}

// Must run once per panel: each connect adds a connection, so a second run would call every
// handler twice per change. The handlers are virtual and are called through this, so once the
// panel is built a subclass's override is reached. Passing this as the context makes Qt drop the
// connections when the panel is destroyed.
void SettingsView::addActions() {
    connect(segmentedControl_, &toolkit::SegmentedControl::selectionChanged, this,
            [this] { segmentedControlTouched(); });
    connect(midnightButton_, &QAbstractButton::clicked, this, [this] { midnightButtonTouched(); });
    connect(dayLightButton_, &QAbstractButton::clicked, this, [this] { dayLightButtonTouched(); });
    connect(nightLightButton_, &QAbstractButton::clicked, this, [this] { nightButtonTouched(); });
    // The user's changes only: a value set by code or by a preset's animation sends none.
    connect(lightSlider_, &toolkit::FloatSlider::valueChanged, this, [this] { lightSliderChangedValue(); });
    connect(speedZeroButton_, &QAbstractButton::clicked, this, [this] { speedZeroButtonTouched(); });
    connect(speedOneButton_, &QAbstractButton::clicked, this, [this] { speedOneButtonTouched(); });
    connect(speedTwoButton_, &QAbstractButton::clicked, this, [this] { speedTwoButtonTouched(); });
    connect(thicknessButton_, &QAbstractButton::clicked, this, [this] { thicknessButtonTouched(); });
    connect(heightButton_, &QAbstractButton::clicked, this, [this] { heightButtonTouched(); });
    // The wall sliders use userChanged because their handler also needs the phase of the gesture.
    // It receives the slider as a SettingsWallSlider, which gives it access to isStill() and lets
    // one handler serve both.
    connect(thicknessSlider_, &toolkit::FloatSlider::userChanged, this,
            [this](toolkit::FloatSlider::Phase phase) { onSliderValChanged(thicknessSlider_, phase); });
    connect(heightSlider_, &toolkit::FloatSlider::userChanged, this,
            [this](toolkit::FloatSlider::Phase phase) { onSliderValChanged(heightSlider_, phase); });
    // The handler gets no index, so it has to read the selection from the control itself; the same
    // goes for the units below.
    connect(themesSegmentedControl_, &toolkit::SegmentedControl::selectionChanged, this,
            [this] { themesChanged(); });
    connect(measureUnitsSegmentedControl_, &toolkit::SegmentedControl::selectionChanged, this,
            [this] { measureUnitsChanged(); });
    // The switch handlers take no argument either: each reads the new state from its own switch.
    connect(roomSwitch_, &toolkit::Switch::valueChanged, this, [this] { roomSwitchChanged(); });
    connect(advancedRenderingSwitch_, &toolkit::Switch::valueChanged, this,
            [this] { advancedRenderingSwitchChanged(); });
    connect(cellShadingSwitch_, &toolkit::Switch::valueChanged, this, [this] { cellShadingSwitchChanged(); });
    connect(padSwitch_, &toolkit::Switch::valueChanged, this, [this] { padSwitchChanged(); });
    connect(scaleSwitch_, &toolkit::Switch::valueChanged, this, [this] { scaleSwitchChanged(); });
    connect(vrSwitch_, &toolkit::Switch::valueChanged, this, [this] { vrSwitchChanged(); });
    connect(creditsButton_, &QAbstractButton::clicked, this, [this] { creditsButtonTouched(); });
}

} // namespace editorpanels
