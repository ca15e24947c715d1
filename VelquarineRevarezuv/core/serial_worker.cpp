/*
 * Runs SerialWorker jobs on a QThread's event loop by queueing them to a context object living
 * there, and guards Lifeline's target pointer with a mutex that every queued call checks.
 */
#include "core/serial_worker.hpp"

#include <QMetaObject>
#include <QObject>
#include <QThread>

namespace vq {

SerialWorker::SerialWorker(const char* name) : thread_(new QThread), context_(new QObject) {
    thread_->setObjectName(QString::fromLatin1(name));
    context_->moveToThread(thread_);
    thread_->start();
}

SerialWorker::~SerialWorker() {
    thread_->quit();
    thread_->wait();
    delete context_;   // with the jobs not yet run
    delete thread_;
}

void SerialWorker::post(std::function<void()> job) {
    QMetaObject::invokeMethod(context_, std::move(job), Qt::QueuedConnection);
}

void Lifeline::close() {
    const std::lock_guard guard(lock_);
    target_ = nullptr;
}

bool Lifeline::post(std::function<void()> call) {
    const std::lock_guard guard(lock_);
    // The lock is held across the check and the queueing, so close() cannot clear the target in
    // between.
    if (!target_) return false;
    QMetaObject::invokeMethod(target_, std::move(call), Qt::QueuedConnection);
    return true;
}

}  // namespace vq
