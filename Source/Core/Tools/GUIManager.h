#pragma once
// Connects the engine's GUI layer with the application: it builds the GUI layer of the plan
// and 3D view over the pick layer, puts the interaction component into it as the one
// component covering the view, and once per application frame lets every GUI layer of the
// process deliver the touches queued since the last frame.
//
// It owns its layer and the interaction component; the component goes with the layer, and
// setup and the destructor delete both. The catalogue's search folding lives beside it.
//
// One per process (instance()), made by the application at start-up over its editor
// context, which it hands to every component it builds (and which must outlive it). Main
// thread only.

#include <string>
#include <string_view>

#include "Core/Services/ApplicationListener.h"

namespace engine3D {
class GUILayer;
class PickLayer;
class ScreenMetrics;
} // namespace engine3D

namespace core {

class EditorContext;
class GUIInteractionComponent;

class GUIManager : public ApplicationListener {
public:
    // Becomes instance(); no layer, no component.
    explicit GUIManager(EditorContext& context);
    // Clears instance(), then deletes the component and the layer.
    ~GUIManager() override;
    GUIManager(const GUIManager&) = delete;
    GUIManager& operator=(const GUIManager&) = delete;

    static GUIManager* instance() { return sInstance; }

    // Deletes the current layer and component; with a pick layer, builds a new layer over
    // it and a component of the viewport's size that fills the layer and holds the key
    // focus.
    void setup(engine3D::PickLayer* pickLayer);
    // Every GUI layer of the process updated once, in creation order; the mode is not used.
    void update(EEditionModeState mode, float elapsed) override;

    engine3D::GUILayer* layer() const { return mLayer; }
    GUIInteractionComponent* interactionComponent() const { return mComponent; }
    // The screen the next setup's component measures gestures with (not owned; null: the
    // platform's).
    void setScreenMetrics(const engine3D::ScreenMetrics* metrics) { mMetrics = metrics; }

private:
    void teardown();

    static inline GUIManager* sInstance = nullptr;

    EditorContext& mContext;
    engine3D::GUILayer* mLayer = nullptr;
    GUIInteractionComponent* mComponent = nullptr;
    const engine3D::ScreenMetrics* mMetrics = nullptr;
};

// A catalogue title or search text made comparable: compatibility-decomposed, folded for
// case, accents and character width.
std::string foldSearchText(std::string_view text);

} // namespace core
