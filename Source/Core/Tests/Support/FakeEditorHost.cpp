/*
 * Keeps a stack of open command groups over one undo history, and passes tool and browser switches
 * on to the tool manager. Beginning a group pushes it into the innermost open one, or into the
 * history when none is open; ending or cancelling takes it off the stack. After each of these
 * changes the attached building is handed the group that is now innermost, or null.
 */
#include "Core/Tests/Support/FakeEditorHost.h"

#include "Architecture/Architecture.h"
#include "Architecture/Services/ModelServices.h"
#include "Core/Tools/ToolManager.h"
#include "Engine3D/SceneGraph/SceneNode.h"
#include "Platform/Logger.h"

namespace velmora_test {

FakeEditorHost::FakeEditorHost(engine3D::ArchitectureScene* architectureScene)
    : scene(architectureScene), rigNode(std::make_unique<engine3D::SceneNode>("CameraRig")) {
    core::EditorHost::setInstance(this);
    arch::ModelServices::setApplication(&mModelApplication);
    engine3D::EngineHost::setInstance(&mEngineApplication);
}

FakeEditorHost::~FakeEditorHost() {
    // Each registration is withdrawn only while it is still this object's, so a host created later
    // keeps its own.
    if (engine3D::EngineHost::getInstance() == &mEngineApplication)
        engine3D::EngineHost::setInstance(nullptr);
    if (arch::ModelServices::application() == &mModelApplication)
        arch::ModelServices::setApplication(nullptr);
    // The building is dereferenced here, so it must outlive this object or be detached with
    // setArchitecture(nullptr) first.
    if (mArchitecture != nullptr) mArchitecture->setCommandGroup(nullptr);
    // The open groups belong to the history, which goes with this object.
    mOpen.clear();
}

utilities::UndoCommandGroup* FakeEditorHost::beginCommandGroup(const std::string&, bool nested) {
    if (!mOpen.empty() && !nested) {
        VMR_LOG_WARNING("A previous command group was not ended");
        endCommandGroup();
    }
    auto group = std::make_unique<utilities::UndoCommandGroup>();
    utilities::UndoCommandGroup* opened = group.get();
    // Pushed before it joins mOpen, because enclosing() reads the back of that list and would
    // otherwise name the new group as its own parent.
    enclosing().push(std::move(group));
    mOpen.push_back(opened);
    followOpenGroup();
    return opened;
}

void FakeEditorHost::endCommandGroup() {
    if (mOpen.empty()) return;
    mOpen.pop_back();
    // With two groups open, the first call leaves the count alone and the second raises it; a
    // cancelled group never counts.
    if (mOpen.empty()) ++saveRequests;
    followOpenGroup();
}

void FakeEditorHost::cancelCommandGroup() {
    if (mOpen.empty()) return;
    utilities::UndoCommandGroup* group = mOpen.back();
    // Taken off first, so that enclosing() finds the parent holding the group and not the group
    // itself.
    mOpen.pop_back();
    // Undone and handed back by its parent, then deleted here.
    enclosing().pop(group);
    followOpenGroup();
}

void FakeEditorHost::rollbackCommandGroup() {
    if (!mOpen.empty()) mOpen.back()->rollback();
}

void FakeEditorHost::clearCommandGroup() {
    if (!mOpen.empty()) mOpen.back()->clear();
}

void FakeEditorHost::setArchitecture(arch::Architecture* building) {
    if (mArchitecture != nullptr) mArchitecture->setCommandGroup(nullptr);
    mArchitecture = building;
    followOpenGroup();
}

utilities::UndoCommandGroup& FakeEditorHost::enclosing() {
    return mOpen.empty() ? history : *mOpen.back();
}

void FakeEditorHost::followOpenGroup() {
    if (mArchitecture != nullptr) mArchitecture->setCommandGroup(mOpen.empty() ? nullptr : mOpen.back());
}

void FakeEditorHost::switchCurrentTool(int tool) {
    if (core::ToolManager* tools = core::ToolManager::instance()) tools->requestTool(tool);
}

void FakeEditorHost::switchCurrentBrowser(int browser) {
    if (core::ToolManager* tools = core::ToolManager::instance()) {
        // Browser 0 is requested first even when the browser asked for is already current.
        tools->requestBrowser(0);
        tools->requestBrowser(browser);
    }
}

void FakeEditorHost::switchToolIfDifferent(int tool) {
    core::ToolManager* tools = core::ToolManager::instance();
    if (tools != nullptr && tool != tools->currentToolIndex()) tools->requestTool(tool);
}

void FakeEditorHost::switchBrowserIfDifferent(int browser) {
    core::ToolManager* tools = core::ToolManager::instance();
    if (tools != nullptr && browser != tools->currentBrowserIndex()) {
        tools->requestBrowser(0);
        tools->requestBrowser(browser);
    }
}

void FakeEditorHost::switchToDefaultTool() {
    switchToolIfDifferent(visitorMode.mutableValue() ? 0 : 1);
}

} // namespace velmora_test
