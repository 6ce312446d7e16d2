#pragma once

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>

namespace quorbi::base {

// Runs a task later on the GUI thread. Every delay of the program (debounces, markers, cooldown
// steps) goes through one of these, so tests move time with a manual scheduler instead of
// sleeping. There is no cancel: callers that restart a delay keep a generation counter and let
// a stale task find that it is no longer the latest.
class Scheduler {
public:
    virtual ~Scheduler() = default;

    // Runs task once, after delay, unless receiver is destroyed first.
    virtual void schedule(std::chrono::milliseconds delay, QObject* receiver, std::function<void()> task) = 0;
};

} // namespace quorbi::base
