/*
 * Animates Qt properties by writing an interpolated value on every frame. Each request becomes a
 * set of tracks, one per target and property, which share a Group holding the timing and the
 * completion. start() registers tracks, tick() advances them and end() removes them, counting the
 * group down until its completion is due. Completions are collected in a local list and run after
 * the bookkeeping is finished, because they may start or stop animations themselves. The mode
 * decides whether the frame timer or a scheduler drives tick(), or whether end values are written
 * at once.
 */
#include "GUI/Toolkit/Animator.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cmath>

#include "GUI/Toolkit/Interpolation.h"
#include "GUI/Toolkit/Layout.h"
#include "GUI/Toolkit/SnapshotOverlay.h"
#include "Platform/Logger.h"

namespace toolkit {

using platform::Clock;

namespace {

Animator* g_instance = nullptr;
constexpr int kFrameMilliseconds = 16;

} // namespace

// What the tracks of one request have in common. `live` counts the tracks still registered; the
// completion falls due when it reaches 0. `interrupted` sticks once any of the tracks was cut
// short.
struct Animator::Group {
    Timing timing;
    Clock::TimePoint start;
    Completion completion;
    bool onlyWhenFinished = false;
    bool interrupted = false;
    int live = 0;

    // The eased progress at `t`, the fraction of the duration that passed.
    double progress(double t) const {
        return timing.spring ? springProgress(*timing.spring, timing.duration, t)
                             : curveProgress(timing.curve, t);
    }
};

Animator::Animator(Mode mode, Scheduler* scheduler, QObject* parent)
    : QObject(parent), mode_(mode), scheduler_(scheduler), frameTimer_(new QTimer(this)) {
    frameTimer_->setTimerType(Qt::PreciseTimer);
    frameTimer_->setInterval(kFrameMilliseconds);
    connect(frameTimer_, &QTimer::timeout, this, &Animator::tick);
    // The instance made last becomes the shared one; the destructor gives the place up only if it
    // still holds it.
    g_instance = this;
}

Animator::~Animator() {
    // The scheduled callback captures `this`, so it must not outlive the animator.
    if (scheduler_ && clockedTicker_) scheduler_->cancel(clockedTicker_);
    if (g_instance == this) g_instance = nullptr;
}

Animator& Animator::shared() {
    // Made on first use and owned by the application object; the constructor fills in g_instance.
    if (!g_instance) new Animator(Mode::Real, nullptr, QCoreApplication::instance());
    return *g_instance;
}

void Animator::setMode(Mode mode, Scheduler* scheduler) {
    // Both tickers are stopped before the mode changes, and updateTicker() then starts the right
    // one if tracks are still running. A null scheduler keeps the one already set.
    if (scheduler_ && clockedTicker_) scheduler_->cancel(clockedTicker_);
    clockedTicker_ = 0;
    frameTimer_->stop();
    mode_ = mode;
    if (scheduler) scheduler_ = scheduler;
    if (mode_ == Mode::Immediate)
        finishAll();
    else
        updateTicker();
}

Clock::TimePoint Animator::now() const {
    // Without a scheduler, clocked mode reads the steady clock, in line with the frame timer that
    // updateTicker() falls back to.
    return mode_ == Mode::Clocked && scheduler_ ? scheduler_->clock().now() : Clock::steady().now();
}

void Animator::animate(QObject* target, const QByteArray& property, const QVariant& value,
                       const Timing& timing, Completion completion) {
    animate({PropertyChange{target, property, value}}, timing, std::move(completion));
}

void Animator::animate(const std::vector<PropertyChange>& changes, const Timing& timing,
                       Completion completion) {
    std::vector<Track> tracks;
    for (const PropertyChange& change : changes) {
        // Null targets are skipped here, since start() uses each target without checking it.
        if (!change.target) continue;
        tracks.push_back(
            Track{change.target, change.property, {}, {Segment{0.0, 1.0, change.value}}, nullptr});
    }
    start(std::move(tracks), timing, std::move(completion), false);
}

void Animator::animateKeyframes(const std::vector<Keyframe>& keyframes, const Timing& timing,
                                Completion completion) {
    std::vector<const Keyframe*> ordered;
    for (const Keyframe& frame : keyframes) ordered.push_back(&frame);
    // tick() expects the steps of a track in order of their start. The stable sort keeps frames
    // with equal starts in the order given.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Keyframe* a, const Keyframe* b) { return a->start < b->start; });
    std::vector<Track> tracks;
    for (const Keyframe* frame : ordered) {
        const double begin = std::clamp(frame->start, 0.0, 1.0);
        // Steps are cut off at the end of the animation: a start of 0.8 with a duration of 0.5
        // covers 0.8 to 1.
        const double finish = std::clamp(frame->start + frame->duration, begin, 1.0);
        for (const PropertyChange& change : frame->changes) {
            if (!change.target) continue;
            // Changes of the same property in several frames become steps of one track, because
            // only one track may drive a property.
            auto track = std::find_if(tracks.begin(), tracks.end(), [&](const Track& t) {
                return t.target == change.target && t.property == change.property;
            });
            if (track == tracks.end()) {
                tracks.push_back(Track{change.target, change.property, {}, {}, nullptr});
                track = tracks.end() - 1;
            }
            track->segments.push_back(Segment{begin, finish, change.value});
        }
    }
    start(std::move(tracks), timing, std::move(completion), false);
}

void Animator::start(std::vector<Track> tracks, const Timing& timing, Completion completion,
                     bool onlyWhenFinished) {
    auto group = std::make_shared<Group>();
    group->timing = timing;
    group->start = now();
    group->completion = std::move(completion);
    group->onlyWhenFinished = onlyWhenFinished;

    Finished finished;
    std::vector<Key> started;
    for (Track& track : tracks) {
        const Key key(track.target.data(), track.property);
        // A new animation replaces the one running on the same property. The old one ends as
        // interrupted, and the value it had reached is read next as the starting point, so there
        // is no jump.
        if (tracks_.count(key)) end(key, true, finished);
        track.initial = track.target->property(track.property.constData());
        // Values given as another type (an int for a real property) take the property's type.
        if (track.initial.isValid())
            for (Segment& segment : track.segments)
                if (segment.to.metaType() != track.initial.metaType()) {
                    // Converted in a copy, because a failed convert() changes the variant; the
                    // value then stays as it was given.
                    QVariant converted = segment.to;
                    if (converted.convert(track.initial.metaType())) segment.to = converted;
                }
        track.group = group;
        ++group->live;
        tracks_[key] = std::move(track);
        started.push_back(key);
    }

    // The tracks were registered first so that end() does the same counting as in the other modes.
    // Any delay is ignored, and completions run before the call returns.
    if (mode_ == Mode::Immediate) {
        for (const Key& key : started) {
            Track& track = tracks_[key];
            track.target->setProperty(track.property.constData(), track.segments.back().to);
            end(key, false, finished);
        }
    }
    // A request with nothing to animate counts as finished, in every mode.
    if (group->live == 0 && started.empty() && group->completion)
        finished.emplace_back(group->completion, true);
    updateTicker();
    for (auto& [call, result] : finished) call(result);
}

void Animator::end(const Key& key, bool interrupted, Finished& finished) {
    auto it = tracks_.find(key);
    if (it == tracks_.end()) return;
    // Holds the group past the erase, which may drop the last track that refers to it.
    std::shared_ptr<Group> group = it->second.group;
    tracks_.erase(it);
    group->interrupted = group->interrupted || interrupted;
    // In a group of two, stopping one track calls nothing yet; when the other one finishes, the
    // completion gets false, because `interrupted` was kept.
    if (--group->live > 0 || !group->completion) return;
    if (group->onlyWhenFinished && group->interrupted) return;
    finished.emplace_back(group->completion, !group->interrupted);
}

void Animator::tick() {
    const Clock::TimePoint current = now();
    Finished finished;
    // Setting a property can run code that starts or stops animations, so the loop goes over
    // copied keys and looks each one up again.
    std::vector<Key> keys;
    for (const auto& entry : tracks_) keys.push_back(entry.first);
    for (const Key& key : keys) {
        auto it = tracks_.find(key);
        if (it == tracks_.end()) continue;
        Track& track = it->second;
        // The target was destroyed in the meantime; its track counts as interrupted.
        if (!track.target) {
            end(key, true, finished);
            continue;
        }
        const Group& group = *track.group;
        const double elapsed =
            std::chrono::duration<double>(current - group.start).count() - group.timing.delay;
        // Still within the delay, so the property is left alone.
        if (elapsed < 0) continue;
        double t = group.timing.duration > 0 ? elapsed / group.timing.duration : 1.0;
        bool done = false;
        if (group.timing.repeatForever)
            t = std::fmod(t, 1.0);
        else if (t >= 1.0) {
            t = 1.0;
            done = true;
        }
        const double eased = group.progress(t);
        // The step in force at this progress; the last one may run past 1 when it ends with
        // the animation (a spring's overshoot), every other stops at its end value.
        QVariant from = track.initial;
        QVariant value = track.initial;
        // Take a property at 0 with steps to 10 over 0 to 0.5 and back to 0 over 0.5 to 1. At 0.75
        // the first step is passed and leaves `from` at 10; the second gives u = 0.25 / 0.5 = 0.5,
        // halfway from 10 to 0.
        for (size_t i = 0; i < track.segments.size(); ++i) {
            const Segment& segment = track.segments[i];
            // Before the first step begins, the property keeps its initial value.
            if (eased < segment.start && i == 0) break;
            const bool last = i + 1 == track.segments.size();
            if (!last && eased >= track.segments[i + 1].start) {
                from = segment.to;
                continue;
            }
            // A step of no length counts as complete, which also avoids dividing by zero.
            double u =
                segment.end > segment.start ? (eased - segment.start) / (segment.end - segment.start) : 1.0;
            if (!last || done || segment.end < 1.0) u = std::min(u, 1.0);
            // The last write is the exact end value, free of rounding and of whatever the spring
            // still lacks.
            value = done && last ? segment.to : interpolate(from, segment.to, u);
            break;
        }
        track.target->setProperty(track.property.constData(), value);
        if (done) end(key, false, finished);
    }
    updateTicker();
    for (auto& [call, result] : finished) call(result);
}

void Animator::finishAll() {
    Finished finished;
    while (!tracks_.empty()) {
        // Copied, because end() erases the entry the key comes from.
        const Key key = tracks_.begin()->first;
        Track& track = tracks_.begin()->second;
        if (track.target) track.target->setProperty(track.property.constData(), track.segments.back().to);
        // Jumping to the end value counts as finishing; only a target that is gone makes it an
        // interruption.
        end(key, !track.target, finished);
    }
    for (auto& [call, result] : finished) call(result);
}

void Animator::updateTicker() {
    // The ticker runs only while there are tracks, so an idle animator wakes nothing up.
    const bool needed = !tracks_.empty() && mode_ != Mode::Immediate;
    if (mode_ == Mode::Clocked && scheduler_) {
        // A clockedTicker_ of 0 means that none is scheduled, which keeps a second one from being
        // added.
        if (needed && !clockedTicker_)
            clockedTicker_ = scheduler_->every(this, kFrameMilliseconds / 1000.0, [this] { tick(); });
        else if (!needed && clockedTicker_) {
            scheduler_->cancel(clockedTicker_);
            clockedTicker_ = 0;
        }
        return;
    }
    if (mode_ == Mode::Clocked)
        VMR_LOG_WARNING("clocked animations without a scheduler run on the real clock");
    if (needed && !frameTimer_->isActive())
        frameTimer_->start();
    else if (!needed)
        frameTimer_->stop();
}

// Properties stay at the value they had reached. Completions get false, except those that want to
// hear only of a finish, which are dropped.
void Animator::stop(QObject* target) {
    Finished finished;
    std::vector<Key> keys;
    for (const auto& entry : tracks_)
        if (entry.first.first == target) keys.push_back(entry.first);
    for (const Key& key : keys) end(key, true, finished);
    updateTicker();
    for (auto& [call, result] : finished) call(result);
}

bool Animator::isAnimating(const QObject* target, const QByteArray& property) const {
    // An empty property name matches any track of the target; tracks still waiting out their delay
    // count too.
    for (const auto& entry : tracks_)
        if (entry.first.first == target && (property.isEmpty() || entry.first.second == property))
            return true;
    return false;
}

void Animator::crossDissolve(QWidget* view, double duration, const std::function<void()>& changes,
                             Completion completion) {
    if (mode_ == Mode::Immediate || !view) {
        if (changes) changes();
        if (completion) completion(true);
        return;
    }
    // The old look has to be captured before `changes` runs. The overlay then shows it on top of
    // the changed view and fades out.
    QPixmap snapshot = view->grab();
    if (changes) changes();
    auto* overlay = new SnapshotOverlay(view, std::move(snapshot));
    Timing timing;
    timing.duration = duration;
    animate(overlay, "opacity", 0.0, timing, [overlay, completion](bool finished) {
        overlay->deleteLater();
        if (completion) completion(finished);
    });
}

void Animator::animateLayout(QWidget* container, double duration, std::function<void()> completion,
                             Curve curve) {
    if (!container) return;
    const QList<QWidget*> widgets = container->findChildren<QWidget*>();
    std::vector<QRect> before;
    before.reserve(widgets.size());
    // findChildren() goes through all levels, and each geometry is relative to the parent, so a
    // child that only moves along with its parent is not animated itself.
    for (QWidget* widget : widgets) before.push_back(widget->geometry());
    layoutIfNeeded(container);

    Completion done;
    if (completion)
        done = [completion](bool finished) {
            if (finished) completion();
        };
    std::vector<Track> tracks;
    for (qsizetype i = 0; i < widgets.size(); ++i) {
        const QRect after = widgets[i]->geometry();
        if (after == before[static_cast<size_t>(i)]) continue;
        // The layout has already moved the widget, say from y = 0 to 40. It is put back to 0
        // because start() reads the initial value from the property, and the track then leads to
        // 40. In immediate mode this detour is not needed.
        if (mode_ != Mode::Immediate) widgets[i]->setGeometry(before[static_cast<size_t>(i)]);
        tracks.push_back(Track{widgets[i], "geometry", {}, {Segment{0.0, 1.0, after}}, nullptr});
    }
    Timing timing;
    timing.duration = duration;
    timing.curve = curve;
    // The final true drops the completion if any of the widgets is interrupted. If no widget
    // moved, it runs at once.
    start(std::move(tracks), timing, std::move(done), true);
}

} // namespace toolkit
