#pragma once
// The model behind the contextual menu shown next to the selection. One per process
// (getInstance), made by the application at start-up after the tool manager and kept for
// the life of the process; the application calls its update once per frame, after the
// listeners' and the scene manager's updates. The user interface hears of its changes
// through its listeners (not owned, in the order added, duplicates allowed). Main thread
// only.

#include <vector>

#include "Core/Application/ApplicationListener.h"

namespace core {

class ContextualMenuInterfaceListener;

class ContextualMenuInterface : public ApplicationListener {
public:
    // Becomes getInstance().
    ContextualMenuInterface();
    // Clears getInstance() when it is this one.
    ~ContextualMenuInterface() override;
    ContextualMenuInterface(const ContextualMenuInterface&) = delete;
    ContextualMenuInterface& operator=(const ContextualMenuInterface&) = delete;

    static ContextualMenuInterface* getInstance() { return sInstance; }

    // Brings the menu's values up to date, once per frame.
    virtual void update();

    // Appends; removing erases the first equal entry (nothing when there is none).
    void addListener(ContextualMenuInterfaceListener* listener);
    void removeListener(ContextualMenuInterfaceListener* listener);
    const std::vector<ContextualMenuInterfaceListener*>& listeners() const { return mListeners; }

private:
    static inline ContextualMenuInterface* sInstance = nullptr;

    std::vector<ContextualMenuInterfaceListener*> mListeners;
};

} // namespace core
