#include "ui/work_pool.hpp"

#include <algorithm>
#include <mutex>

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>

namespace vq {

namespace {

std::mutex poolLock;
QThreadPool* pool = nullptr;

// Runs from the application object's destructor, before Qt's own pool is stopped.
void endWorkPool() {
    QThreadPool* ending = nullptr;
    {
        const std::lock_guard guard(poolLock);
        std::swap(ending, pool);
    }
    if (!ending) return;
    ending->clear();
    ending->waitForDone();
    delete ending;
}

}  // namespace

QThreadPool& workPool() {
    const std::lock_guard guard(poolLock);
    if (!pool) {
        pool = new QThreadPool;
        // At least two, even on one core: a long scan must not hold up a swap search or a
        // recommendation run queued behind it; the core's time is shared between them, and the
        // GUI thread, waiting on neither, gets its turn as it does beside any other busy thread.
        pool->setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
        qAddPostRoutine(endWorkPool);
    }
    return *pool;
}

}  // namespace vq
