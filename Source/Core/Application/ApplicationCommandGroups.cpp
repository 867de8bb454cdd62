// Command groups and the undo history. Every edit of the model runs inside a group the
// application opens and closes; a top-level group is one entry of the history (one undo
// step), a nested group a child of the group that was open when it began. The current
// building pushes its commands into the open group, so its pointer follows every change.
#include <memory>
#include <typeinfo>

#include "Architecture/Architecture.h"
#include "Core/Application/Application.h"
#include "Core/Projects/ProjectManager.h"
#include "Platform/Logger.h"

namespace core {

namespace {

// True when the group holds no command at any depth: only the plain groups of nested
// gestures, themselves empty (model commands may be groups of their own kind: they count).
bool recordsNothing(const utilities::UndoCommandGroup& group) {
    for (const std::unique_ptr<utilities::UndoCommand>& child : group.children()) {
        if (child == nullptr) return false;
        const utilities::UndoCommand& command = *child;
        if (typeid(command) != typeid(utilities::UndoCommandGroup)) return false;
        if (!recordsNothing(static_cast<const utilities::UndoCommandGroup&>(command))) return false;
    }
    return true;
}

} // namespace

utilities::UndoCommandGroup* Application::beginCommandGroup(const std::string& /*label*/, bool nested) {
    auto group = std::make_unique<utilities::UndoCommandGroup>();
    utilities::UndoCommandGroup* opened = group.get();
    if (currentCommandGroup.get() != nullptr && !nested) {
        VMR_LOG_WARNING("A previous command group was not ended");
        endCommandGroup();
    }
    if (utilities::UndoCommandGroup* open = currentCommandGroup.get()) {
        open->push(std::move(group));
        currentCommandGroup.set(opened);
        broadcast([this](ApplicationListener& listener) { listener.hasCommandGroupChanged(this, true); });
    } else {
        // The history tells notifyUndoRedoChanged itself; the three notifications below
        // follow once the group is the open one.
        mUndoStack->push(std::move(group));
        currentCommandGroup.set(opened);
        broadcast([](ApplicationListener& listener) { listener.isUndoableChanged(); });
        broadcast([](ApplicationListener& listener) { listener.isRedoableChanged(); });
        broadcast([this](ApplicationListener& listener) { listener.hasCommandGroupChanged(this, true); });
    }
    followOpenGroup();
    return currentCommandGroup.get();
}

utilities::UndoCommandGroup* Application::leaveOpenGroup() {
    utilities::UndoCommandGroup* open = currentCommandGroup.get();
    utilities::UndoCommandGroup* parent = open->parent();
    const bool topLevel = parent == nullptr || parent == mUndoStack.get();
    currentCommandGroup.set(topLevel ? nullptr : parent);
    return open;
}

void Application::endCommandGroup() {
    if (currentCommandGroup.get() == nullptr) return;
    utilities::UndoCommandGroup* closed = leaveOpenGroup();
    const bool stillOpen = currentCommandGroup.get() != nullptr;
    // A gesture that changed nothing would leave an undo step that undoes nothing: it is
    // the newest entry of the history, dropped there.
    if (!stillOpen && !mUndoStack->children().empty() && mUndoStack->children().back().get() == closed &&
        recordsNothing(*closed))
        mUndoStack->discardNewest();
    broadcast([this, stillOpen](ApplicationListener& listener) {
        listener.hasCommandGroupChanged(this, stillOpen);
    });
    followOpenGroup();
    if (!stillOpen) {
        markToBeSaved();
        notifyUndoRedoChanged();
    }
}

void Application::cancelCommandGroup() {
    if (currentCommandGroup.get() == nullptr) return;
    utilities::UndoCommandGroup* cancelled = leaveOpenGroup();
    const bool stillOpen = currentCommandGroup.get() != nullptr;
    broadcast([this, stillOpen](ApplicationListener& listener) {
        listener.hasCommandGroupChanged(this, stillOpen);
    });
    // The parent undoes the group (and anything pushed after it) and hands it back; it
    // goes at the end of this statement.
    if (utilities::UndoCommandGroup* parent = cancelled->parent()) parent->pop(cancelled);
    followOpenGroup();
    if (!stillOpen) notifyUndoRedoChanged();
}

void Application::clearCommandGroup() {
    if (utilities::UndoCommandGroup* open = currentCommandGroup.get()) open->clear();
}

void Application::rollbackCommandGroup() {
    if (utilities::UndoCommandGroup* open = currentCommandGroup.get()) open->rollback();
}

bool Application::hasCommandGroup() {
    return currentCommandGroup.get() != nullptr;
}

void Application::followOpenGroup() {
    if (arch::Architecture* building = getCurrentArchitecture())
        building->setCommandGroup(currentCommandGroup.get());
}

// Stepping the history while a group is open would undo the group that still receives
// commands (or redo over it): both wait until it is closed.
void Application::undo() {
    if (hasCommandGroup()) return;
    if (arch::Architecture* building = getCurrentArchitecture())
        building->debugTrace("========= undo ==========");
    mUndoStack->undo();
    markToBeSaved();
    requestRepaint();
}

void Application::redo() {
    if (hasCommandGroup()) return;
    if (arch::Architecture* building = getCurrentArchitecture())
        building->debugTrace("========= redo ==========");
    mUndoStack->redo();
    markToBeSaved();
    requestRepaint();
}

bool Application::isUndoable() {
    return mUndoStack->canUndo() && !hasCommandGroup();
}

bool Application::isRedoable() {
    return mUndoStack->canRedo() && !hasCommandGroup();
}

void Application::notifyUndoRedoChanged() {
    broadcast([](ApplicationListener& listener) { listener.isUndoableChanged(); });
    broadcast([](ApplicationListener& listener) { listener.isRedoableChanged(); });
}

void Application::discardLastCommand() {
    // Any open group lies in the newest entry: deleting it would leave the open group (and
    // the building's pointer to it) dangling.
    if (hasCommandGroup()) return;
    mUndoStack->discardNewest();
    notifyUndoRedoChanged();
}

void Application::markToBeSaved() {
    if (canSaveCurrentProject() && currentSite() != nullptr) toBeSaved = true;
}

} // namespace core
