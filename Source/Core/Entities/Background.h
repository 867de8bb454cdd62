#pragma once
// The backdrop of the 2D plan view: a quad that always fills the view behind the plan,
// 10 m below it, showing the skin's plain colour ("view2DBackgroundColor") or its image
// ("view2DBackgroundImage"), either stretched over the view or tiled
// ("view2DBackgroundRepeatImage"). It shows only in the settled plan view and never on a
// captured thumbnail.
//
// Its one part, "image", holds one renderable "Background" in the background layer (mask
// 4, draw order 0), made anew whenever the skin, the render target's size or (tiled) the
// plan camera changes. The entity follows the plan camera: its node sits under the camera
// at z = −10, scaled to the longer side of the camera's view, so the unit quad of the
// stretched form covers the view at any zoom. The tiled form is a quad 200 times larger
// whose texture coordinates repeat the image at a fixed size in pixels; the image part is
// moved against the camera so that the tiles stay fixed to the plan while the quad follows
// the view. With the repeat flag set and no texture loaded, the stretched form is drawn
// in the plain colour.
//
// It is the engine's plan background (engine3D::PlanBackgroundHost): a render target that
// changes size marks its quad for a rebuild. The scene manager owns the one instance,
// attaches it to a node of its own under the architecture scene's root, registers it with
// PlanBackgroundHost::set and runs its per-frame update; tests do all of this themselves.
// Destruction unregisters it when it is the registered one. Main thread only.

#include <cstdint>

#include "Core/Entities/Entity.h"
#include "Engine3D/Render/PlanBackgroundHost.h"
#include "Utilities/Property.h"

namespace core {

class Background : public Entity, public engine3D::PlanBackgroundHost {
public:
    // The two quad forms.
    enum class Form { eSingle, eTiled };

    // Kind eTypeBackground, the four properties, then the part "image". Nothing is built
    // before the first update.
    Background();
    ~Background() override;

    // Once per frame from the scene manager: reads the visibility, the quad, the placement
    // and the material, in this order, then places the renderables.
    void updateApplicationEditionModeState(EEditionModeState mode, float elapsed, float spare) override;

    // The render target is now `width` × `height` pixels: the quad is rebuilt at the next
    // update (the tiling depends on the size).
    void renderTargetResized(int width, int height);
    // Moves the image part so that a tiled image stays fixed to the plan: against the
    // camera's position divided by the zoom in the tiled form, to the origin in the
    // stretched one. Only in the settled plan view.
    void updateImageOffset();

    // ---- engine3D::PlanBackgroundHost ----
    bool hasBackground() override { return true; }
    void markBackgroundSizeDirty() override;

    SubEntity* imageSubEntity() const { return mImage; }
    // The form of the quad last built.
    Form form() const { return mForm; }

private:
    bool visibleBindingFunction();
    void onVisibleChanged();
    std::uint32_t subEntityDirtyBindingFunction();
    std::uint32_t transformDirtyBindingFunction();
    std::uint32_t materialDirtyBindingFunction();

    SubEntity* mImage = nullptr;
    Form mForm = Form::eSingle;

public:
    // Whether the background shows: the settled plan view and no thumbnail capture.
    utilities::Property<bool, Background, &Background::visibleBindingFunction, &Background::onVisibleChanged>
        visibleBinding{this};
    // Dirty counter: the texture, the quad and its renderable.
    utilities::Property<std::uint32_t, Background, &Background::subEntityDirtyBindingFunction,
                        &Background::emptySlot>
        subEntityDirtyBinding{this};
    // Dirty counter: the node follows the plan camera.
    utilities::Property<std::uint32_t, Background, &Background::transformDirtyBindingFunction,
                        &Background::emptySlot>
        transformDirtyBinding{this};
    // Dirty counter: the program and the colour.
    utilities::Property<std::uint32_t, Background, &Background::materialDirtyBindingFunction,
                        &Background::emptySlot>
        materialDirtyBinding{this};
};

} // namespace core
