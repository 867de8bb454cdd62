#pragma once
// What the plan-import screen may tell the screen that opened it (the editor). The screen
// only looks at whether a delegate is set: with one, the editor's selection is cleared
// before the import. importPlanDidFinish is declared for the editor to implement and is
// not sent today. Every operation has an empty body.
//
// The screen holds its delegate through an ImportPlanDelegatePointer, which reads null
// once the delegate is gone (the editor outlives the screen it presents, and the screen
// must not keep it alive). Main thread.

#include <memory>

namespace editorpanels {

class ImportPlanDelegate {
public:
    ImportPlanDelegate();
    virtual ~ImportPlanDelegate();
    // A copy is another receiver: pointers to the original do not follow it.
    ImportPlanDelegate(const ImportPlanDelegate&);
    ImportPlanDelegate& operator=(const ImportPlanDelegate&);

    virtual void importPlanDidFinish();

private:
    friend class ImportPlanDelegatePointer;
    std::shared_ptr<ImportPlanDelegate*> self_;
};

class ImportPlanDelegatePointer {
public:
    ImportPlanDelegatePointer() = default;
    ImportPlanDelegatePointer(ImportPlanDelegate* delegate) {
        *this = delegate;
    } // NOLINT: implicit by design
    ImportPlanDelegatePointer& operator=(ImportPlanDelegate* delegate);

    ImportPlanDelegate* get() const;
    explicit operator bool() const { return get() != nullptr; }

private:
    std::weak_ptr<ImportPlanDelegate*> watched_;
};

} // namespace editorpanels
