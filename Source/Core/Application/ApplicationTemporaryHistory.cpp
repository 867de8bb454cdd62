// Edits made for a moment, recorded apart from the user's history and taken back whole.
// Counting the steps to undo afterwards is fragile: an edit that was not made, or one
// that merged into another, would make the count undo the user's own work, and every push
// onto the user's history drops its redo tail and, when it is full, its oldest entry.
#include <memory>

#include "Core/Application/TemporaryHistory.h"

#include "Core/Application/Application.h"

namespace core {

TemporaryHistory::TemporaryHistory(Application& application) : mApplication(application) {
    mUserOpenGroup = application.currentCommandGroup.get();
    mUserToBeSaved = application.toBeSaved;
    mUserHistory = std::move(application.mUndoStack);
    application.mUndoStack = std::make_unique<utilities::UndoStack>();
    application.mUndoStack->setListener(&application);
    application.currentCommandGroup.set(nullptr);
    application.followOpenGroup();
}

TemporaryHistory::~TemporaryHistory() {
    takeBack();
    Application& application = mApplication;
    application.mUndoStack = std::move(mUserHistory);
    application.currentCommandGroup.set(mUserOpenGroup);
    application.followOpenGroup();
    application.toBeSaved = mUserToBeSaved;
    if (mUserOpenGroup != nullptr)
        application.broadcast([&application](ApplicationListener& listener) {
            listener.hasCommandGroupChanged(&application, true);
        });
    application.notifyUndoRedoChanged();
}

bool TemporaryHistory::takeBack() {
    Application& application = mApplication;
    // A group left open lies inside the newest entry: the rollback below undoes it with
    // everything else, once nothing records into it any more.
    if (application.currentCommandGroup.get() != nullptr) {
        application.currentCommandGroup.set(nullptr);
        application.followOpenGroup();
        application.broadcast([&application](ApplicationListener& listener) {
            listener.hasCommandGroupChanged(&application, false);
        });
    }
    if (application.mUndoStack->children().empty()) return false;
    application.mUndoStack->rollback();
    return true;
}

void TemporaryHistory::update(float elapsed) {
    Application& application = mApplication;
    application.toBeSaved = false;
    application.update(elapsed);
    application.toBeSaved = false;
}

} // namespace core
