/*
 * Keeps the overlays of a window as a list of entries, each tied to a named slot, and works out
 * their stacking from slot level and age. show() adds an entry and drop() takes one out with its
 * timers, whether remove() asked for it or the view was deleted elsewhere. Changes to slots and
 * newly shown overlays make the window restack, while layout() refits sizes and masks.
 */
#include "GUI/Toolkit/OverlayHost.h"

#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "GUI/Toolkit/Scheduler.h"
#include "GUI/Toolkit/Window.h"
#include "Platform/Logger.h"

namespace toolkit {

OverlayHost::OverlayHost(Window& window) : QObject(&window), window_(window) {
    // The window is still being made: no restacking yet.
    slots_[QString::fromLatin1(kDim)] = Slot{100, false};
    // Of the four built-in slots only this one stacks. The steps of 100 leave room between them,
    // such as 250 for a slot above the masks and below the banners.
    slots_[QString::fromLatin1(kMask)] = Slot{200, true};
    slots_[QString::fromLatin1(kBanner)] = Slot{300, false};
    slots_[QString::fromLatin1(kTrophy)] = Slot{400, false};
}

OverlayHost::~OverlayHost() {
    // Tasks set by removeAfter() hold a raw pointer to this host, so its Scheduler timers must not
    // outlive it.
    for (Entry& entry : entries_) {
        if (Scheduler* scheduler = Scheduler::instance())
            for (uint64_t id : entry.timers) scheduler->cancel(id);
    }
}

void OverlayHost::defineSlot(const QString& slot, int level, bool stacks) {
    // Entries refer to their slot by name, so overlays already shown take on the new level at the
    // restack.
    slots_[slot] = Slot{level, stacks};
    window_.restack();
}

// The pointer is into entries_ and holds only until an entry is added or erased. A null argument
// is refused, as it would match an entry whose view has died.
OverlayHost::Entry* OverlayHost::entryOf(const QWidget* overlay) {
    for (Entry& entry : entries_)
        if (overlay && entry.overlay == overlay) return &entry;
    return nullptr;
}

bool OverlayHost::contains(const QWidget* overlay) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [overlay](const Entry& e) { return overlay && e.overlay == overlay; });
}

bool OverlayHost::show(const QString& slot, QWidget* overlay, bool fill) {
    if (!overlay) return false;
    if (!slots_.contains(slot)) {
        VMR_LOG_WARNING("no overlay slot named %s", qPrintable(slot));
        overlay->deleteLater();
        return false;
    }
    if (contains(overlay)) remove(overlay);
    // A slot that does not stack is emptied first, which also ends the timers of the overlay it
    // held.
    if (!slots_[slot].stacks) clear(slot);
    overlay->setParent(&window_);
    Entry entry;
    entry.slot = slot;
    entry.overlay = overlay;
    entry.fill = fill;
    // Counts up across all slots and settles the order between overlays of equal level.
    entry.order = nextOrder_++;
    if (fill) overlay->setGeometry(window_.rect());
    entries_.push_back(entry);
    // A view deleted by its owner leaves the host too.
    connect(overlay, &QObject::destroyed, this, [this, overlay] {
        // The QPointer already reads null when destroyed is emitted, so an entry with a null view
        // is the one looked for; comparing addresses alone would miss it.
        for (size_t i = 0; i < entries_.size(); ++i)
            if (!entries_[i].overlay || entries_[i].overlay == overlay) {
                drop(i);
                return;
            }
    });
    overlay->show();
    window_.restack();
    return true;
}

void OverlayHost::drop(size_t index) {
    // Copied out before the erase, since the timer lists are still needed afterwards. The index
    // must be valid.
    Entry entry = entries_[index];
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
    if (Scheduler* scheduler = Scheduler::instance())
        for (uint64_t id : entry.timers) scheduler->cancel(id);
    // These timers are children of the overlay and may have died with it, hence the null check.
    for (const QPointer<QTimer>& timer : entry.qtTimers)
        if (timer) timer->stop();
}

void OverlayHost::remove(QWidget* overlay) {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (overlay && entries_[i].overlay == overlay) {
            drop(i);
            // The entry is gone already, so the deletion to come must not search the list again.
            disconnect(overlay, &QObject::destroyed, this, nullptr);
            overlay->hide();
            overlay->deleteLater();
            return;
        }
}

void OverlayHost::clear(const QString& slot) {
    // overlays() returns a separate list, so remove() can change entries_ during the loop.
    for (QWidget* overlay : overlays(slot)) remove(overlay);
}

QList<QWidget*> OverlayHost::overlays(const QString& slot) const {
    QList<QWidget*> out;
    for (const Entry& entry : entries_)
        if (entry.slot == slot && entry.overlay) out.append(entry.overlay);
    return out;
}

QList<QWidget*> OverlayHost::stackingOrder() const {
    std::vector<const Entry*> sorted;
    for (const Entry& entry : entries_)
        if (entry.overlay) sorted.push_back(&entry);
    // Level decides first: a dim view (100) shown after a mask (200) still lies below it. Within a
    // level the smaller order number, the older overlay, comes first.
    std::stable_sort(sorted.begin(), sorted.end(), [this](const Entry* a, const Entry* b) {
        const int la = slots_.value(a->slot).level;
        const int lb = slots_.value(b->slot).level;
        return la != lb ? la < lb : a->order < b->order;
    });
    QList<QWidget*> out;
    for (const Entry* entry : sorted) out.append(entry->overlay);
    return out;
}

bool OverlayHost::after(QWidget* overlay, double seconds, std::function<void()> task) {
    Entry* entry = entryOf(overlay);
    if (!entry) return false;
    if (Scheduler* scheduler = Scheduler::instance()) {
        entry->timers.push_back(scheduler->after(overlay, seconds, std::move(task)));
        return true;
    }
    // Without a Scheduler a one-shot QTimer does the work, in whole milliseconds: 0.25 s becomes
    // 250. As a child of the overlay it cannot fire after the view is deleted.
    auto* timer = new QTimer(overlay);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, overlay, std::move(task));
    timer->start(static_cast<int>(seconds * 1000));
    entry->qtTimers.push_back(timer);
    return true;
}

bool OverlayHost::removeAfter(QWidget* overlay, double seconds) {
    // The task may run when the view is gone; the guard then reads null and nothing is removed.
    QPointer<QWidget> guard(overlay);
    return after(overlay, seconds, [this, guard] {
        if (guard) remove(guard);
    });
}

void OverlayHost::setPassThrough(QWidget* overlay, const QRegion& holes) {
    Entry* entry = entryOf(overlay);
    if (!entry) return;
    // Replaces the earlier holes; it does not add to them.
    entry->holes = holes;
    applyMask(*entry);
}

void OverlayHost::applyMask(Entry& entry) {
    if (!entry.overlay) return;
    // With a 100 by 100 overlay and a hole over its top 20 rows, the mask keeps the lower 80.
    // Without holes the mask is cleared, so a later resize is not clipped to an old shape.
    if (entry.holes.isEmpty())
        entry.overlay->clearMask();
    else
        entry.overlay->setMask(QRegion(entry.overlay->rect()).subtracted(entry.holes));
}

void OverlayHost::layout() {
    for (Entry& entry : entries_) {
        if (!entry.overlay) continue;
        // The size is set before the mask, which is cut from the overlay's current rectangle.
        if (entry.fill) entry.overlay->setGeometry(window_.rect());
        applyMask(entry);
    }
}

} // namespace toolkit
