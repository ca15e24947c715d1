// The GUI thread's longest stall while some work runs: the longest gap between two ticks of a
// 1 ms timer, from the meter's start to its stop.
#pragma once

#include <algorithm>

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class GuiStallMeter {
public:
    GuiStallMeter() {
        ticks_.setInterval(1);
        QObject::connect(&ticks_, &QTimer::timeout, [this] {
            const qint64 now = clock_.nsecsElapsed();
            longest_ = std::max(longest_, now - last_);
            last_ = now;
        });
        clock_.start();
        ticks_.start();
    }
    // The time since the start, in nanoseconds.
    qint64 elapsed() const { return clock_.nsecsElapsed(); }
    // Stops the timer; the longest gap in nanoseconds, the one up to now included.
    qint64 stop() {
        longest_ = std::max(longest_, clock_.nsecsElapsed() - last_);
        ticks_.stop();
        return longest_;
    }

private:
    QElapsedTimer clock_;
    QTimer ticks_;
    qint64 last_ = 0;
    qint64 longest_ = 0;
};
