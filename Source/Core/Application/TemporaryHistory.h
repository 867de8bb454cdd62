#pragma once
// Edits made only for a moment (an export's adjustments), recorded apart from the user's
// history. While one lives, the application records into an empty history of its own with
// no command group open, so such edits never touch the user's history: neither its redo
// tail nor, when it is full, its oldest entry. Destruction takes back whatever is still
// recorded, puts the user's history, open group and pending-save mark back and tells the
// listeners once (slots 8 and 9) that undo and redo may have changed. Scopes do not nest;
// main thread only.

#include <memory>

#include "Utilities/UndoCommandGroup.h"

namespace core {

class Application;

class TemporaryHistory {
public:
    explicit TemporaryHistory(Application& application);
    ~TemporaryHistory();
    TemporaryHistory(const TemporaryHistory&) = delete;
    TemporaryHistory& operator=(const TemporaryHistory&) = delete;

    // Rolls back any group still open, then undoes and deletes every entry recorded since
    // the scope began (the last first). True when there was anything to take back.
    bool takeBack();
    // The application's update without its pending save: the package never holds the
    // temporary edits, and the user's saved state is put back with the history.
    void update(float elapsed);

private:
    Application& mApplication;
    bool mUserToBeSaved = false;
    std::unique_ptr<utilities::UndoStack> mUserHistory;
    utilities::UndoCommandGroup* mUserOpenGroup = nullptr;
};

} // namespace core
