#pragma once
// Tool 7: takes the material under a tap in the 3D view and makes it the last picked
// material, which the user interface offers for applying elsewhere. A tinted material
// carries its overlay colour in its name (base name, then
// "_ovcol%02x%02x%02xcolpic%02dcontpic%02d"); the pick reads the base name and the colour
// back out of it.
//
// A project's materials and textures may exist only inside its package (imported
// textures, tinted materials), so a pick also copies the picked material's texture and
// ".mat" file out of the current package into the global imported folders, where other
// projects find them. The names of those files come from project data, which may have
// been downloaded: a name that is not one plain file name inside its folder is refused
// with a WARNING and copies nothing, and the pick goes on.
//
// Every pick tells the application listeners the picked values, then hands over to the
// default tool; the switch resets the pipette, which clears the values and tells the
// empty values once more. Owned by the tool manager. Main thread only.

#include <string>

#include "Core/Tools/Tool.h"
#include "Math/Vector2.h"
#include "Math/Vector3.h"

namespace engine3D {
class Material;
}

namespace core {

class PipetteTool : public Tool {
public:
    // Nothing picked: "" and -1 everywhere.
    explicit PipetteTool(EditorContext& context);

    // Clears the three values, then always tells the material name, the pickers and the
    // colour, in that order.
    void reset() override;
    // Declined (false) outside the settled 3D view and for a button mask other than 0 that
    // lacks bit 0; otherwise taken (true), also when nothing lies under the tap.
    bool tapped(engine3D::GUIGestureEvent* event) override;

    // The last pick: the material's name without its overlay suffix, or its diffuse
    // texture's file name without extensions ("" when none); the colour-picker and
    // contrast-picker indices; red, green and blue from 0 to 255 (-1 each when none).
    const std::string& lastPickedMaterial() const { return mLastPickedMaterial; }
    const math::Vector2<float>& lastPickedOverlayColor() const { return mLastPickedOverlayColor; }
    const math::Vector3<float>& lastPickedOverlayColorIOS() const { return mLastPickedOverlayColorIOS; }

private:
    // The picked name of `material`; copies its diffuse texture out of the package when
    // the application's resources lack it.
    std::string takeName(const engine3D::Material& material);
    // Copies the package's material file of `name` into the imported-materials folder.
    void copyMaterialFile(const std::string& name);

    std::string mLastPickedMaterial;
    math::Vector2<float> mLastPickedOverlayColor{-1.0f, -1.0f};
    math::Vector3<float> mLastPickedOverlayColorIOS{-1.0f, -1.0f, -1.0f};
};

} // namespace core
