#pragma once
// The editor's wiring in one object: the host (the application), the entities' scene (the
// scene manager, also reachable as itself for the tools), the tool manager and, read through
// the scene, the open site, its current storey node and that node's storey. It is how the
// tools, the contextual menu, the merge solver, room creation, the plan editor service, the
// GUI's drops, the model's visibility questions, the quantity reports and the application
// find "the current site or storey": none of them reaches a process-wide accessor for it.
// Entities that belong to a site ask their own site instead, and the scene manager's grid
// and light manager the scene manager that made them.
//
// It lives in Entities, the lowest folder that knows the site and the storey node; every user
// (Entities and above) includes it downward. The application owns the one context. It
// registers the host and the scene manager before it builds the tools; the tool manager
// takes the context at construction, hands it to every tool it makes and registers itself
// as the tools while it lives; the contextual menu takes it at construction too. Tests build
// one over their fakes. Holding a context keeps nothing alive: each pointer is null until
// its owner is registered and again after it unregisters, and every read then answers null.
// The site is read with dependency recording (through the scene), so a binding that asks for
// it runs again when another site becomes current. Not itself a process-wide accessor:
// whoever needs it is handed it. Main thread only.

namespace arch {
class Storey;
}

namespace core {

class ArchitectureSite;
class EditorHost;
class EntityScene;
class SceneManager;
class StoreyNode;
class ToolManager;

class EditorContext {
public:
    EditorContext() = default;
    // `sceneManager` is the scene as the tools use it (picking, grips, snapping); a context
    // over a fake scene has none.
    EditorContext(EditorHost* host, EntityScene* scene, SceneManager* sceneManager = nullptr)
        : mHost(host), mScene(scene), mSceneManager(sceneManager) {}
    EditorContext(const EditorContext&) = delete;
    EditorContext& operator=(const EditorContext&) = delete;

    EditorHost* host() const { return mHost; }
    EntityScene* scene() const { return mScene; }
    SceneManager* sceneManager() const { return mSceneManager; }
    ToolManager* tools() const { return mTools; }

    // Null unregisters. The scene manager registers as both of its roles; a fake scene as
    // the entities' scene only.
    void setHost(EditorHost* host) { mHost = host; }
    void setScene(EntityScene* scene, SceneManager* sceneManager = nullptr) {
        mScene = scene;
        mSceneManager = sceneManager;
    }
    void setTools(ToolManager* tools) { mTools = tools; }

    // The scene's current site, read with dependency recording; null without a scene or a
    // site.
    ArchitectureSite* site() const;
    // The site's current storey node, and its storey; null without.
    StoreyNode* storeyNode() const;
    arch::Storey* storey() const;

private:
    EditorHost* mHost = nullptr;
    EntityScene* mScene = nullptr;
    SceneManager* mSceneManager = nullptr;
    ToolManager* mTools = nullptr;
};

} // namespace core
