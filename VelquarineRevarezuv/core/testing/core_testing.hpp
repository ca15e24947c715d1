// Test support for the application core: an event loop to wait in, a game launcher whose
// answers the test sets, and a capture action that hands out what the test queues.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <variant>

#include "account/account_snapshot.hpp"
#include "core/mac_game_launcher.hpp"
#include "core/mac_revarezuv_model.hpp"

namespace vq::testing {

// Runs the event loop until `done` holds or the time is up; whether it held. The limit is
// generous for loaded CI machines; a passing test waits only as long as it needs.
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(60));
bool waitUntil(const std::function<bool()>& done, int timeoutMs);
// Runs the event loop for `ms` milliseconds.
void spin(int ms);

class FakeGameLauncher : public MacGameLaunching {
public:
    std::atomic<bool> running{false};
    std::atomic<int> opens{0};
    std::optional<std::string> openFailure;   // set before use
    std::function<void()> whileOpening;

    bool isRAIDRunning() const override { return running; }
    void openPlariumPlay() override;
};

// Each call takes the next queued result: a capture, or an error to throw. With `hold` set,
// a call waits until release() (or its stop) before it answers, so a test can act while a
// capture is in flight.
class ScriptedCapture {
public:
    using Result = std::variant<raid::AccountSnapshot, std::function<void()>>;   // the function throws

    void push(raid::AccountSnapshot snapshot);
    void pushError(std::function<void()> thrower);
    void hold();
    void release();
    int calls() const { return calls_; }
    bool waiting() const { return waiting_; }
    CaptureAction action();

private:
    raid::AccountSnapshot next(const std::stop_token& stop);

    std::mutex lock_;
    std::condition_variable changed_;
    std::deque<Result> results_;
    bool held_ = false;
    std::atomic<int> calls_{0};
    std::atomic<bool> waiting_{false};
};

// smallCapture() with its own account, revision and date.
raid::AccountSnapshot captureOf(const std::string& account, const std::string& revision, double capturedAt);

}  // namespace vq::testing
