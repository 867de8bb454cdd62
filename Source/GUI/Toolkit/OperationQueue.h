#pragma once
// A main-thread first-in-first-out line of asynchronous operations (banners shown one
// after another, requests that must not overlap): at most maxConcurrent() run at once
// (one by default), the next starting when a running one finishes. An operation is a
// start function that gets its id and calls finish(id) when it is done, maybe much
// later. It may ask to wait `delay` seconds before it starts once its turn has come.
//
// A watchdog guards the line: an operation still running `timeout` seconds after it
// started is ended (a WARNING names it), so one that never finishes cannot stall the rest.
// cancel() drops a waiting operation (it never starts) or ends a running one.
//
// Timers are the Scheduler's, so tests drive the line with a ManualClock. Owned by whoever
// made it; destroying it drops what is still waiting. Main thread.

#include <QObject>
#include <QString>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>

#include "GUI/Toolkit/Scheduler.h"

namespace toolkit {

class OperationQueue : public QObject {
    Q_OBJECT
public:
    using OperationId = uint64_t; // 0 is never an operation
    using Start = std::function<void(OperationId)>;

    struct Options {
        double delay = 0;    // seconds between its turn and its start
        double timeout = 60; // seconds it may run before the watchdog ends it; 0: no limit
        QString name;        // for the watchdog's warning
    };

    explicit OperationQueue(Scheduler& scheduler, QObject* parent = nullptr);
    ~OperationQueue() override;

    int maxConcurrent() const { return maxConcurrent_; }
    void setMaxConcurrent(int count);

    OperationId add(Start start, const Options& options);
    OperationId add(Start start) { return add(std::move(start), Options()); }
    // Ends a running operation; false when it was not running (already ended, say).
    bool finish(OperationId id);
    // Drops a waiting operation or ends a running one; false when it is neither.
    bool cancel(OperationId id);

    bool isRunning(OperationId id) const { return running_.count(id) != 0; }
    int runningCount() const { return int(running_.size()); }
    int waitingCount() const { return int(waiting_.size()); }

signals:
    void operationStarted(quint64 id);
    // `timedOut` when the watchdog ended it.
    void operationEnded(quint64 id, bool timedOut);

private:
    struct Operation {
        OperationId id = 0;
        Start start;
        Options options;
        Scheduler::TimerId timer = 0; // the delay before it starts, then the watchdog
        bool starting = false;        // its turn came; waiting out its delay
    };

    void startNext();
    void begin(OperationId id);
    void end(OperationId id, bool timedOut);

    Scheduler& scheduler_;
    int maxConcurrent_ = 1;
    OperationId lastId_ = 0;
    std::deque<Operation> waiting_;
    std::map<OperationId, Operation> running_; // running or waiting out their delay
};

} // namespace toolkit
