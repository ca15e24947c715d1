/*
 * Runs start-up in two stages: the store opens synchronously, then the catalogue decodes on the
 * work pool and its result comes back on this object's thread. Each state change is followed by
 * changed(), and the screen is derived from the state alone.
 */
#include "shell/startup.hpp"

#include <exception>
#include <utility>
#include <variant>

#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>

#include "ui/work_pool.hpp"

namespace vq {

namespace {

// Turns a thrown value into the sentence shown: what() of a std::exception, otherwise a fixed
// sentence.
std::string describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "An unknown error stopped the champion data from loading.";
    }
}

using CatalogueResult = std::variant<std::shared_ptr<const raid::ChampionDataset>, std::string>;

}  // namespace

StartupScreen startupScreen(const StartupState& state) {
    if (state.dataset && state.store) return StartupScreen::ready;
    if (state.storageError) return StartupScreen::storeFailure;
    if (state.loadError) return StartupScreen::catalogueFailure;
    return StartupScreen::launch;
}

std::string catalogueFailureReport(const std::string& versionLine, const std::string& errorDescription) {
    return versionLine + "\n" + errorDescription;
}

StartupController::StartupController(Dependencies dependencies, QObject* parent)
    : QObject(parent), deps_(std::move(dependencies)) {}

void StartupController::start() {
    if (!state_.store) {
        try {
            const auto folder = deps_.applicationFolder();
            state_.store = deps_.storeOpener->open(folder / "roster.store");
            // A null store from the opener becomes an error, so null never counts as open.
            if (!state_.store) throw std::runtime_error("The roster store could not be opened.");
            state_.storageError.reset();
        } catch (...) {
            state_.storageError = describe(std::current_exception());
            Q_EMIT changed();
            return;
        }
        Q_EMIT changed();
    }
    loadCatalogue();
}

void StartupController::retryCatalogue() {
    state_.loadError.reset();
    Q_EMIT changed();
    loadCatalogue();
}

void StartupController::loadCatalogue() {
    // Refuses a second concurrent load and any reload once the dataset exists.
    if (state_.dataset || loading_) return;
    loading_ = true;
    auto load = deps_.loadCatalogue;
    QtConcurrent::run(&workPool(), [load]() -> CatalogueResult {
        try {
            return std::make_shared<const raid::ChampionDataset>(load());
        } catch (...) {
            return describe(std::current_exception());
        }
    }).then(this, [this](CatalogueResult result) {
        loading_ = false;
        if (auto* dataset = std::get_if<0>(&result)) {
            state_.dataset = std::move(*dataset);
        } else {
            state_.loadError = catalogueFailureReport(deps_.versionLine(), std::get<1>(result));
        }
        Q_EMIT changed();
    });
}

}  // namespace vq
