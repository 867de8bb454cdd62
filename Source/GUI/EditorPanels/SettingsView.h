#pragma once
// The editor's settings card. Its header holds the title and the 2D/3D segments, which
// switch the editor between the plan and the 3D view; below, a scrolling column shows the
// rows of the current mode:
//   3D: the time of day with three presets, the speed of the day and night, the default
//       thickness and height of new walls, rendering quality and the drawing look, and
//       the direction pad;
//   2D: the plan's theme, room names, units and the scale bar;
//   both: the VR badges of the catalogue and the credits.
// Every control is filled from the core when the panel is built. The panel writes the
// settings itself (through the bridge, or the user defaults for the scale bar and the VR
// badges) and tells its delegate, the editor, only of the mode, the units, the pad, the
// scale bar and the credits.
//
// Owned by its parent (the editor screen's view); main thread.

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QSizeF>

#include "GUI/EditorPanels/NibBacked.h"
#include "GUI/EditorPanels/SettingsDelegate.h"
#include "GUI/EditorPanels/SpeedButton.h"
#include "GUI/Toolkit/Button.h"
#include "GUI/Toolkit/FloatSlider.h"
#include "GUI/Toolkit/SegmentedControl.h"
#include "GUI/Toolkit/StackView.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/Switch.h"
#include "GUI/Toolkit/TextField.h"
#include "GUI/Toolkit/Texts.h"
#include "GUI/Toolkit/ViewController.h"

class QMouseEvent;

namespace editorpanels {

// A wall slider: taken by its thumb, it follows the pointer; a press on its track leaves
// the thumb where it is until the pointer moves, as a finger's tap does on a touch screen,
// so that a click without a drag changes nothing.
class SettingsWallSlider : public toolkit::FloatSlider {
public:
    explicit SettingsWallSlider(QWidget* parent = nullptr) : toolkit::FloatSlider(Qt::Horizontal, parent) {}
    // True while the slider handles a press, or the release of a press that never moved:
    // a move announced then is not the pointer's.
    bool isStill() const { return still_; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Runs `handle` as a still event: the thumb stays where it was.
    template <typename Handle> void still(Handle handle);

    bool still_ = false;
    bool moved_ = false;
};

class SettingsView : public NibBacked<toolkit::StyledView> {
    Q_OBJECT
public:
    static constexpr toolkit::TextKey kTitle{"HELP_10_INDEX_19"};
    static constexpr toolkit::TextKey kLightTitle{"MENU_OPTIONS_EXPOSURE_EXTERIOR_LIGHT_TITLE"};
    static constexpr toolkit::TextKey kThicknessTitle{"MENU_OPTIONS_ARCHITECTURE_WALL_THICKNESS_TITLE"};
    static constexpr toolkit::TextKey kHeightTitle{"MENU_OPTIONS_ARCHITECTURE_WALL_HEIGHT_TITLE"};
    static constexpr toolkit::TextKey kAnimationTitle{"MENU_OPTIONS_EXPOSURE_DAY_NIGHT_SPEED_TITLE"};
    static constexpr toolkit::TextKey kQualityTitle{"MENU_PREFERENCES_QUALITY_TITLE"};
    static constexpr toolkit::TextKey kCelShadingTitle{"MENU_OPTIONS_GRAPHIC_CELL_SHADING_TITLE"};
    static constexpr toolkit::TextKey kThemesTitle{"MENU_PREFERENCES_THEMES_TITLE"};
    static constexpr toolkit::TextKey kRoomNamesTitle{"MENU_PREFERENCES_ROOMS_NAME_TITLE"};
    static constexpr toolkit::TextKey kUnitsTitle{"MENU_PREFERENCES_MEASURE_UNITS_TITLE"};
    static constexpr toolkit::TextKey kCansonSegment{"SETTINGS_CANSON_SEGMENT_TITLE"};
    static constexpr toolkit::TextKey kMilliSegment{"SETTINGS_MILLI_SEGMENT_TITLE"};
    static constexpr toolkit::TextKey kBlueprintSegment{"SETTINGS_BLUEPRINT_SEGMENT_TITLE"};
    static constexpr toolkit::TextKey kMetricSegment{"OPTIONS_MENU_MEASURE_UNITS_METER"};
    static constexpr toolkit::TextKey kImperialSegment{"OPTIONS_MENU_MEASURE_UNITS_IMPERIAL"};
    static constexpr toolkit::TextKey kPadTitle{"SETTINGS_DIRECTIONAL_PAD_LABEL"};
    static constexpr toolkit::TextKey kScaleTitle{"SETTINGS_SCALE_LABEL_TEXT"};
    static constexpr toolkit::TextKey kVrTitle{"SETTINGS_EXPORT_VR_INDICATOR_DISPLAY_LABEL"};
    static constexpr toolkit::TextKey kCreditsTitle{"MAIN_MENU_CREDITS_BUTTON"};

    // The user defaults the panel writes.
    static inline const QString kScaleViewShownKey = QStringLiteral("isScaleViewShown");
    static inline const QString kVrIndicatorShownKey = QStringLiteral("isVrIndicatorShown");
    // The plan themes the panel writes, and the other family it reads as the same themes.
    static constexpr const char* kCansonTheme = "TervaneThemeCanson";
    static constexpr const char* kMilliTheme = "TervaneThemeMilli";
    static constexpr const char* kBlueprintTheme = "TervaneThemeBluePrint";
    // The camera control of the direction pad; the empty text is no pad.
    static constexpr const char* kArrowControl = "Arrow";

    static constexpr double kMidnight = 0.0;
    static constexpr double kDaylight = 0.5;
    static constexpr double kNight = 1.0;
    static constexpr double kPresetDuration = 0.5;       // seconds
    static constexpr float kDefaultWallThickness = 0.2f; // metres
    static constexpr float kDefaultWallHeight = 2.7f;
    static constexpr float kSpeedUpdate = 100.0f; // what update() is given after a speed change
    static constexpr double kCornerRadius = 9;
    static constexpr double kFieldCornerRadius = 5;
    static constexpr QSizeF kInitialStackViewSize{375, 375};

    explicit SettingsView(QWidget* parent = nullptr);

    QScrollArea* scrollView() const { return scrollView_; }
    toolkit::StackView* stackView() const { return stackView_; }
    QWidget* headerView() const { return headerView_; }
    toolkit::Button* titleButton() const { return titleButton_; }
    toolkit::SegmentedControl* segmentedControl() const { return segmentedControl_; }
    QWidget* lightView() const { return lightView_; }
    QLabel* lightLabel() const { return lightLabel_; }
    toolkit::Button* midnightButton() const { return midnightButton_; }
    toolkit::Button* dayLightButton() const { return dayLightButton_; }
    toolkit::FloatSlider* lightSlider() const { return lightSlider_; }
    toolkit::Button* nightLightButton() const { return nightLightButton_; }
    QWidget* thicknessView() const { return thicknessView_; }
    QLabel* thicknessLabel() const { return thicknessLabel_; }
    toolkit::Button* thicknessButton() const { return thicknessButton_; }
    toolkit::TextField* thicknessTextField() const { return thicknessTextField_; }
    SettingsWallSlider* thicknessSlider() const { return thicknessSlider_; }
    QWidget* heightView() const { return heightView_; }
    QLabel* heightLabel() const { return heightLabel_; }
    toolkit::Button* heightButton() const { return heightButton_; }
    toolkit::TextField* heightTextField() const { return heightTextField_; }
    SettingsWallSlider* heightSlider() const { return heightSlider_; }
    QWidget* animationView() const { return animationView_; }
    QLabel* animationLabel() const { return animationLabel_; }
    SpeedButton* speedZeroButton() const { return speedZeroButton_; }
    SpeedButton* speedOneButton() const { return speedOneButton_; }
    SpeedButton* speedTwoButton() const { return speedTwoButton_; }
    QWidget* renderingView() const { return renderingView_; }
    QLabel* advancedRenderingLabel() const { return advancedRenderingLabel_; }
    toolkit::Switch* advancedRenderingSwitch() const { return advancedRenderingSwitch_; }
    QLabel* cellShadingLabel() const { return cellShadingLabel_; }
    toolkit::Switch* cellShadingSwitch() const { return cellShadingSwitch_; }
    QWidget* themesView() const { return themesView_; }
    QLabel* themesLabel() const { return themesLabel_; }
    toolkit::TextField* themesTextField() const { return themesTextField_; }
    toolkit::SegmentedControl* themesSegmentedControl() const { return themesSegmentedControl_; }
    QWidget* roomView() const { return roomView_; }
    QLabel* roomLabel() const { return roomLabel_; }
    toolkit::Switch* roomSwitch() const { return roomSwitch_; }
    QWidget* measureUnitsView() const { return measureUnitsView_; }
    QLabel* measureUnitsLabel() const { return measureUnitsLabel_; }
    toolkit::SegmentedControl* measureUnitsSegmentedControl() const { return measureUnitsSegmentedControl_; }
    QWidget* padView() const { return padView_; }
    QLabel* padLabel() const { return padLabel_; }
    toolkit::Switch* padSwitch() const { return padSwitch_; }
    QWidget* scaleView() const { return scaleView_; }
    QLabel* scaleLabel() const { return scaleLabel_; }
    toolkit::Switch* scaleSwitch() const { return scaleSwitch_; }
    QWidget* vrView() const { return vrView_; }
    QLabel* vrLabel() const { return vrLabel_; }
    toolkit::Switch* vrSwitch() const { return vrSwitch_; }
    QWidget* creditsView() const { return creditsView_; }
    toolkit::Button* creditsButton() const { return creditsButton_; }
    QLabel* creditsLabel() const { return creditsLabel_; }
    QWidget* footerView() const { return footerView_; }

    SettingsDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(SettingsDelegate* delegate) { delegate_ = delegate; }
    // The hosting editor; the panel keeps it for its owner and never reads it.
    toolkit::ViewController* superViewController() const { return superViewController_; }
    void setSuperViewController(toolkit::ViewController* controller) { superViewController_ = controller; }

    // The column's compressed fitting size when the rows of a mode were last shown.
    QSizeF stackViewSize() const { return stackViewSize_; }
    int defaultTimeSimulationSpeedZero() const { return defaultTimeSimulationSpeedZero_; }
    int defaultTimeSimulationSpeedOne() const { return defaultTimeSimulationSpeedOne_; }
    int defaultTimeSimulationSpeedTwo() const { return defaultTimeSimulationSpeedTwo_; }

    // The mode switch: on the next turn of the main queue, the rows of the selected
    // segment (1 the 3D rows, 0 the 2D rows, any other nothing), then the delegate.
    virtual void segmentedControlTouched();
    // Hides the 3D group when `hide3D`, the 2D group when `hide2D`, shows the others, and
    // takes the column's new fitting size.
    virtual void showSettingsGroups(bool hide3D, bool hide2D);
    // Selects the speed button of the core's simulation speed and clears the others.
    virtual void updateSpeedButtons();
    // Stops the day and night and shows the time of day `factor`.
    virtual void setDayTime(float factor);
    // Each wall field shows the current default in the current unit.
    virtual void updateWallDefaultText();
    // The wall default of `slider` takes its value; its field shows it to two decimals.
    virtual void applySliderValue(toolkit::FloatSlider* slider);
    // The field's text, evaluated in the current unit, through its slider (which keeps it
    // in range) to the default. An empty text changes nothing; one that is no length
    // stores nothing and the field shows the current default again.
    virtual void commitTextField(toolkit::TextField* field);
    // As applySliderValue for the height slider; nothing calls it.
    virtual void heightSliderValueChanged();

protected:
    QWidget* loadViewFromNib() override;
    void setupView() override;
    virtual void configureControls();

    virtual void midnightButtonTouched();
    virtual void dayLightButtonTouched();
    virtual void nightButtonTouched();
    virtual void lightSliderChangedValue();
    virtual void speedZeroButtonTouched();
    virtual void speedOneButtonTouched();
    virtual void speedTwoButtonTouched();
    virtual void thicknessButtonTouched();
    virtual void heightButtonTouched();
    virtual void onSliderValChanged(SettingsWallSlider* slider, toolkit::FloatSlider::Phase phase);
    virtual void themesChanged();
    virtual void measureUnitsChanged();
    virtual void roomSwitchChanged();
    virtual void advancedRenderingSwitchChanged();
    virtual void cellShadingSwitchChanged();
    virtual void padSwitchChanged();
    virtual void scaleSwitchChanged();
    virtual void vrSwitchChanged();
    virtual void creditsButtonTouched();
    // The field's text delegate: editing began (the caret goes to the end on the next
    // turn), Return (the field gives up the focus, then its text is committed).
    virtual void textFieldDidBeginEditing(toolkit::TextField* field);
    virtual bool textFieldShouldReturn(toolkit::TextField* field);

private:
    void buildHeader(QWidget* content);
    void buildRows();
    void addActions();
    void readUnitsAndTheme();
    void lightPreset(float factor);
    void selectSpeed(SpeedButton* chosen, int speed, bool running);
    toolkit::FloatSlider* sliderOf(const toolkit::TextField* field) const;
    toolkit::TextField* fieldOf(const toolkit::FloatSlider* slider) const;
    void runOnMainQueue(std::function<void()> task);

    QPointer<QScrollArea> scrollView_;
    QPointer<toolkit::StackView> stackView_;
    QPointer<QWidget> headerView_;
    QPointer<toolkit::Button> titleButton_;
    QPointer<toolkit::SegmentedControl> segmentedControl_;
    QPointer<QWidget> lightView_;
    QPointer<QLabel> lightLabel_;
    QPointer<toolkit::Button> midnightButton_;
    QPointer<toolkit::Button> dayLightButton_;
    QPointer<toolkit::FloatSlider> lightSlider_;
    QPointer<toolkit::Button> nightLightButton_;
    QPointer<QWidget> thicknessView_;
    QPointer<QLabel> thicknessLabel_;
    QPointer<toolkit::Button> thicknessButton_;
    QPointer<toolkit::TextField> thicknessTextField_;
    QPointer<SettingsWallSlider> thicknessSlider_;
    QPointer<QWidget> heightView_;
    QPointer<QLabel> heightLabel_;
    QPointer<toolkit::Button> heightButton_;
    QPointer<toolkit::TextField> heightTextField_;
    QPointer<SettingsWallSlider> heightSlider_;
    QPointer<QWidget> animationView_;
    QPointer<QLabel> animationLabel_;
    QPointer<SpeedButton> speedZeroButton_;
    QPointer<SpeedButton> speedOneButton_;
    QPointer<SpeedButton> speedTwoButton_;
    QPointer<QWidget> renderingView_;
    QPointer<QLabel> advancedRenderingLabel_;
    QPointer<toolkit::Switch> advancedRenderingSwitch_;
    QPointer<QLabel> cellShadingLabel_;
    QPointer<toolkit::Switch> cellShadingSwitch_;
    QPointer<QWidget> themesView_;
    QPointer<QLabel> themesLabel_;
    QPointer<toolkit::TextField> themesTextField_;
    QPointer<toolkit::SegmentedControl> themesSegmentedControl_;
    QPointer<QWidget> roomView_;
    QPointer<QLabel> roomLabel_;
    QPointer<toolkit::Switch> roomSwitch_;
    QPointer<QWidget> measureUnitsView_;
    QPointer<QLabel> measureUnitsLabel_;
    QPointer<toolkit::SegmentedControl> measureUnitsSegmentedControl_;
    QPointer<QWidget> padView_;
    QPointer<QLabel> padLabel_;
    QPointer<toolkit::Switch> padSwitch_;
    QPointer<QWidget> scaleView_;
    QPointer<QLabel> scaleLabel_;
    QPointer<toolkit::Switch> scaleSwitch_;
    QPointer<QWidget> vrView_;
    QPointer<QLabel> vrLabel_;
    QPointer<toolkit::Switch> vrSwitch_;
    QPointer<QWidget> creditsView_;
    QPointer<toolkit::Button> creditsButton_;
    QPointer<QLabel> creditsLabel_;
    QPointer<QWidget> footerView_;
    SettingsDelegatePointer delegate_;
    QPointer<toolkit::ViewController> superViewController_;

    QSizeF stackViewSize_ = kInitialStackViewSize;
    int defaultTimeSimulationSpeedZero_ = 0;
    int defaultTimeSimulationSpeedOne_ = 2;
    int defaultTimeSimulationSpeedTwo_ = 4;
};

} // namespace editorpanels
