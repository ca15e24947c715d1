#include "core/testing/core_testing.hpp"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include "testing/capture_fixtures.hpp"
#include "reader/cancellation.hpp"

namespace vq::testing {

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        // The limit is checked only after done() returned false, so a condition that already holds
        // returns true even with a zero limit.
        if (timer.elapsed() > limit.count()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Outside a running event loop, deleteLater() waits for this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(1);
    }
    return true;
}

bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
    return waitUntil(done, std::chrono::milliseconds(timeoutMs));
}

void spin(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
}

void FakeGameLauncher::openPlariumPlay() {
    ++opens;
    if (whileOpening) whileOpening();
    // The open is counted and whileOpening runs before the failure is thrown, so a test sees both
    // even on a failed start.
    if (openFailure) throw MacGameLauncher::LaunchError::failedToStart(*openFailure);
}

void ScriptedCapture::push(raid::AccountSnapshot snapshot) {
    const std::lock_guard guard(lock_);
    results_.emplace_back(std::move(snapshot));
}

void ScriptedCapture::pushError(std::function<void()> thrower) {
    const std::lock_guard guard(lock_);
    results_.emplace_back(std::move(thrower));
}

void ScriptedCapture::hold() {
    const std::lock_guard guard(lock_);
    held_ = true;
}

void ScriptedCapture::release() {
    {
        const std::lock_guard guard(lock_);
        held_ = false;
    }
    changed_.notify_all();
}

CaptureAction ScriptedCapture::action() {
    return [this](const std::stop_token& stop) { return next(stop); };
}

raid::AccountSnapshot ScriptedCapture::next(const std::stop_token& stop) {
    ++calls_;
    std::unique_lock guard(lock_);
    waiting_ = true;
    // Turns a stop request into a wakeup; without it, a held call would sleep until release() even
    // after cancellation.
    std::stop_callback wake(stop, [this] { changed_.notify_all(); });
    changed_.wait(guard, [&] { return !held_ || stop.stop_requested(); });
    waiting_ = false;
    // A stop wins over the queue: a cancelled call throws even when a result is waiting, and that
    // result stays queued.
    raid::reader::throwIfCancelled(stop);
    if (results_.empty()) throw std::runtime_error("no capture queued");
    Result result = std::move(results_.front());
    results_.pop_front();
    // The lock is dropped before a scripted thrower runs, so the thrower may call push() without
    // deadlocking; the entry is consumed either way.
    guard.unlock();
    if (auto* thrower = std::get_if<std::function<void()>>(&result)) (*thrower)();
    return std::get<raid::AccountSnapshot>(std::move(result));
}

raid::AccountSnapshot captureOf(const std::string& account, const std::string& revision, double capturedAt) {
    raid::AccountSnapshot snapshot = raid::testing::smallCapture();
    snapshot.accountID = account;
    snapshot.revision = revision;
    snapshot.capturedAt = capturedAt;
    return snapshot;
}

}  // namespace vq::testing
