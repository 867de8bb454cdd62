#pragma once
// The editor's main bar: six tools. Terrain, room and wall start a tracer of the core;
// architecture, objects and textures open a catalogue. At most one of them is the active
// (selected) one; tapping the active one again clears it. The bar is fully opaque while a
// tool is active and dimmed otherwise, and offers textures only in the 3D view. It
// reports every tap to its delegate (the editor screen), which decides what the tool does.
//
// Owned by its parent (the editor screen's view); main thread.

#include <QList>
#include <QPointer>
#include <vector>

#include "GUI/EditorPanels/NibBacked.h"
#include "GUI/EditorPanels/ToolDelegate.h"
#include "GUI/Toolkit/StyledView.h"
#include "GUI/Toolkit/Texts.h"

namespace editorpanels {

class ToolBarButton;

class ToolBar : public NibBacked<toolkit::StyledView> {
    Q_OBJECT
public:
    static constexpr toolkit::TextKey kTerrainTitle{"TOOL_BAR_TRACE_TERRAIN_BUTTON"};
    static constexpr toolkit::TextKey kRoomTitle{"TOOL_BAR_TRACE_ROOM_BUTTON"};
    static constexpr toolkit::TextKey kWallTitle{"TOOL_BAR_TRACE_WALL_BUTTON"};
    static constexpr toolkit::TextKey kArchitectureTitle{"TOOL_BAR_JOINERY_BUTTON"};
    static constexpr toolkit::TextKey kObjectsTitle{"TOOL_BAR_OBJECT_BUTTON"};
    static constexpr toolkit::TextKey kTexturesTitle{"TOOL_BAR_PAINT_BUTTON"};
    // The textures button while it cannot be used (the plan), and while it can.
    static constexpr double kTexturesUnavailableAlpha = 0.3;
    static constexpr double kTexturesAvailableAlpha = 1.0;
    // The gap between the catalogue tools and textures, in points.
    static constexpr int kTexturesGap = 6;

    explicit ToolBar(QWidget* parent = nullptr);

    ToolBarButton* terrainButton() const { return terrainButton_; }
    ToolBarButton* roomButton() const { return roomButton_; }
    ToolBarButton* wallButton() const { return wallButton_; }
    ToolBarButton* architectureButton() const { return architectureButton_; }
    ToolBarButton* objectsButton() const { return objectsButton_; }
    QWidget* spaceBetweenObjectsAndTexturesButton() const { return spaceBetweenObjectsAndTexturesButton_; }
    QWidget* texturesView() const { return texturesView_; }
    ToolBarButton* texturesButton() const { return texturesButton_; }

    ToolDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(ToolDelegate* delegate) { delegate_ = delegate; }

    // The buttons among which at most one is selected, the last toggled one last.
    QList<ToolBarButton*> buttons() const;
    // The six in their fixed order: terrain, room, wall, architecture, objects, textures.
    const QList<ToolBarButton*>& allButtons() const { return allButtons_; }
    // The tracers: terrain, room, wall.
    const QList<ToolBarButton*>& toolButtons() const { return toolButtons_; }

    // Makes `button` the active one, or clears it when it was: the others are cleared,
    // the button's selection inverted, the bar's alpha follows it, and the textures button
    // follows the core's edition mode. Also how the editor selects or clears a tool
    // without a tap.
    virtual void toggleButton(ToolBarButton* button);
    // Clears every button of buttons() but `button`, which moves (or joins) at the end.
    virtual void deselectOtherButtons(ToolBarButton* button);

    QSize sizeHint() const override;

protected:
    QWidget* loadViewFromNib() override;
    void setupView() override;
    virtual void setupAppearance();
    virtual void setupImages();
    virtual void setupTitles();
    virtual void setupActions();

    virtual void terrainButtonTouched();
    virtual void roomButtonTouched();
    virtual void wallButtonTouched();
    virtual void architectureButtonTouched();
    virtual void objectsButtonTouched();
    virtual void texturesButtonTouched();

private:
    ToolBarButton* makeButton(QWidget* parent, const char* name);

    QPointer<ToolBarButton> terrainButton_;
    QPointer<ToolBarButton> roomButton_;
    QPointer<ToolBarButton> wallButton_;
    QPointer<ToolBarButton> architectureButton_;
    QPointer<ToolBarButton> objectsButton_;
    QPointer<QWidget> spaceBetweenObjectsAndTexturesButton_;
    QPointer<QWidget> texturesView_;
    QPointer<ToolBarButton> texturesButton_;
    ToolDelegatePointer delegate_;

    std::vector<QPointer<ToolBarButton>> buttons_;
    QList<ToolBarButton*> allButtons_;
    QList<ToolBarButton*> toolButtons_;
};

} // namespace editorpanels
