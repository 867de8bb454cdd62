#pragma once
// The overlays of a window, in named slots stacked by level: "dim" under "mask" under
// "banner" under "trophy" (more may be defined). An overlay is a view over the screens
// (filling the window, or where it was placed); alerts stay above every slot.
//
// A slot holds one overlay: showing a new one removes the old one and cancels the old
// one's timers, so a timer set for an earlier overlay never removes a later one. A
// stacking slot (the masks) keeps them all: the next comes up while the last fades out
// and removes itself.
//
// An overlay may own timers (after(), removeAfter()); they end with it. Pass-through
// holes let clicks and paint through to the screen below. Each overlay is its own child
// of the window, so it repaints only its own rectangle.
//
// One per Window, which owns it; the host owns the overlays shown. Main thread.

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QString>
#include <functional>
#include <vector>

class QTimer;
class QWidget;

namespace toolkit {

class Window;

class OverlayHost : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kDim = "dim";
    static constexpr const char* kMask = "mask";
    static constexpr const char* kBanner = "banner";
    static constexpr const char* kTrophy = "trophy";

    explicit OverlayHost(Window& window);
    ~OverlayHost() override;

    // A slot at `level` (higher is nearer the user); a known name is redefined.
    void defineSlot(const QString& slot, int level, bool stacks = false);
    bool hasSlot(const QString& slot) const { return slots_.contains(slot); }

    // Shows `overlay` (taken over) in `slot`: over the whole window, kept so on resize,
    // unless `fill` is false (then it keeps the geometry it has, in window coordinates).
    // False, with a WARNING, for an unknown slot (the overlay is deleted).
    bool show(const QString& slot, QWidget* overlay, bool fill = true);
    // Removes the overlay now (hidden at once, deleted later) with its timers; harmless
    // for one already gone.
    void remove(QWidget* overlay);
    void clear(const QString& slot);
    bool contains(const QWidget* overlay) const;

    // The overlays of a slot, oldest first; of all slots, bottom first.
    QList<QWidget*> overlays(const QString& slot) const;
    QList<QWidget*> stackingOrder() const;

    // Runs `task` once, `seconds` from now, by the Scheduler's clock, unless the overlay
    // is removed first. Returns false when the overlay is not shown here.
    bool after(QWidget* overlay, double seconds, std::function<void()> task);
    bool removeAfter(QWidget* overlay, double seconds);

    // Clicks and paint pass through `holes` (in the overlay's coordinates) to what lies
    // below; an empty region closes them.
    void setPassThrough(QWidget* overlay, const QRegion& holes);

    // Resizes the filling overlays (the window calls it).
    void layout();

private:
    struct Slot {
        int level = 0;
        bool stacks = false;
    };
    struct Entry {
        QString slot;
        QPointer<QWidget> overlay;
        bool fill = true;
        QRegion holes;
        std::vector<uint64_t> timers;
        std::vector<QPointer<QTimer>> qtTimers;
        uint64_t order = 0;
    };

    Entry* entryOf(const QWidget* overlay);
    void applyMask(Entry& entry);
    void drop(size_t index);

    Window& window_;
    QMap<QString, Slot> slots_;
    std::vector<Entry> entries_;
    uint64_t nextOrder_ = 0;
};

} // namespace toolkit
