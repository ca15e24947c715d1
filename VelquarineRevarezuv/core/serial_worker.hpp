// A thread of its own that runs posted jobs one after another, and a way for such a job to
// hand its result back to an object on another thread that may be gone by then.
#pragma once

#include <functional>
#include <memory>
#include <mutex>

class QObject;
class QThread;

namespace vq {

// Jobs run in the order posted. The destructor lets the job in hand finish, drops the rest
// and joins the thread, so a job must end promptly once its owner asks it to stop.
class SerialWorker {
public:
    explicit SerialWorker(const char* name);
    ~SerialWorker();
    SerialWorker(const SerialWorker&) = delete;
    SerialWorker& operator=(const SerialWorker&) = delete;

    void post(std::function<void()> job);

private:
    QThread* thread_;
    QObject* context_;   // lives in thread_; jobs are queued to it
};

// Queues calls to one object's thread from any thread, for as long as the object lives. The
// owner calls close() in its destructor; a call queued after that is dropped, and one queued
// before is dropped with the object's pending events.
class Lifeline {
public:
    explicit Lifeline(QObject* target) : target_(target) {}
    void close();
    // False when the target is gone.
    bool post(std::function<void()> call);

private:
    std::mutex lock_;
    QObject* target_;
};

using LifelineRef = std::shared_ptr<Lifeline>;

}  // namespace vq
