#pragma once
// Drives a series of spotlight showcases that a data source supplies: asks it for their
// number and for each by index, shows them one at a time, goes on by itself when the user
// dismisses one, and tells its delegate about each disappearance (will, then did, with the
// index at the time). Keeps nothing in the user defaults.
//
// Idle (started() false, currentIndex() -1) -> start() -> running (currentIndex() the
// showcase asked for last) -> after the last showcase, or stop() -> idle. advance() while
// a showcase is shown ends that showcase and goes one step on: the dismissal it causes is
// reported to the delegate but does not advance again.
//
// The controller holds its data source, delegate and showcases without owning them (the
// screen that owns them keeps them alive); it is its showcases' delegate. Main thread.

#include <QObject>
#include <QPointer>

#include "GUI/Tutorial/MaterialShowcaseDelegate.h"

namespace tutorial {
class MaterialShowcase;
}

namespace onboarding {

class MaterialShowcaseController;

// Supplies the showcases. Both answers default to none.
class MaterialShowcaseControllerDataSource {
public:
    virtual ~MaterialShowcaseControllerDataSource() = default;
    virtual int showcaseCount(MaterialShowcaseController& controller) {
        Q_UNUSED(controller);
        return 0;
    }
    // The showcase for `index` (not taken over), or null.
    virtual tutorial::MaterialShowcase* showcaseAtIndex(MaterialShowcaseController& controller, int index) {
        Q_UNUSED(controller);
        Q_UNUSED(index);
        return nullptr;
    }
};

// Told about each showcase that goes; `index` is currentIndex() at the time.
class MaterialShowcaseControllerDelegate {
public:
    virtual ~MaterialShowcaseControllerDelegate() = default;
    virtual void showcaseWillHide(MaterialShowcaseController& controller,
                                  tutorial::MaterialShowcase* showcase, int index) {
        Q_UNUSED(controller);
        Q_UNUSED(showcase);
        Q_UNUSED(index);
    }
    virtual void showcaseDidHide(MaterialShowcaseController& controller, tutorial::MaterialShowcase* showcase,
                                 int index) {
        Q_UNUSED(controller);
        Q_UNUSED(showcase);
        Q_UNUSED(index);
    }
};

namespace material_showcase_controller {

// An interface held without ownership; one that is a QObject reads null once it is gone,
// another is its caller's to keep alive.
template <typename T> class WeakRef {
public:
    void set(T* target) {
        target_ = target;
        object_ = dynamic_cast<QObject*>(target);
        isObject_ = !object_.isNull();
    }
    T* get() const { return isObject_ && object_.isNull() ? nullptr : target_; }

private:
    T* target_ = nullptr;
    QPointer<QObject> object_;
    bool isObject_ = false;
};

} // namespace material_showcase_controller

class MaterialShowcaseController : public tutorial::MaterialShowcaseDelegate {
public:
    MaterialShowcaseController() = default;
    ~MaterialShowcaseController() override;
    MaterialShowcaseController(const MaterialShowcaseController&) = delete;
    MaterialShowcaseController& operator=(const MaterialShowcaseController&) = delete;

    MaterialShowcaseControllerDataSource* dataSource() const { return dataSource_.get(); }
    void setDataSource(MaterialShowcaseControllerDataSource* dataSource) { dataSource_.set(dataSource); }
    MaterialShowcaseControllerDelegate* delegate() const { return delegate_.get(); }
    void setDelegate(MaterialShowcaseControllerDelegate* delegate) { delegate_.set(delegate); }

    bool started() const { return started_; }
    int currentIndex() const { return currentIndex_; }
    tutorial::MaterialShowcase* currentShowcase() const { return currentShowcase_.data(); }

    // Runs the series from its first showcase.
    void start();
    // Ends the series; a showcase on screen is completed (its notices carry index -1).
    void stop();
    // Ends the showcase on screen, if any, and shows the next one, or ends the series
    // after the last.
    void advance();

    void showCaseWillDismiss(tutorial::MaterialShowcase* showcase, bool didTapTarget) override;
    void showCaseDidDismiss(tutorial::MaterialShowcase* showcase, bool didTapTarget) override;

private:
    material_showcase_controller::WeakRef<MaterialShowcaseControllerDataSource> dataSource_;
    material_showcase_controller::WeakRef<MaterialShowcaseControllerDelegate> delegate_;
    bool started_ = false;
    int currentIndex_ = -1;
    QPointer<tutorial::MaterialShowcase> currentShowcase_;
    // Set while advance() completes the showcase on screen.
    bool advancing_ = false;
};

} // namespace onboarding
