// The update check: whether the maker has published a newer release than the one installed.
// Automatic checks run at most once per 86400 s of a run; a check the user asks for always
// goes ahead unless one is running, and raises the result sheet. Nothing is downloaded.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <variant>

#include <QObject>

#include "core/mac_update_release.hpp"

namespace vq {

struct UpdateFeedOptions;

class MacUpdateModel : public QObject {
    Q_OBJECT

public:
    // noFeed: the program was built without a release feed, so there is nothing to ask.
    enum class Status { idle, checking, available, current, unavailable, noFeed, error };

    // The release, nothing when none is published, or a failure; `done` runs once on the
    // model's thread.
    using LoaderResult = std::variant<std::optional<MacUpdateRelease>, std::string>;
    using Loader = std::function<void(std::function<void(LoaderResult)> done)>;

    struct Options {
        Loader loader;                      // none: the configured release feed
        std::function<double()> now;        // seconds; none: the system clock
        std::string installedVersion = "0.0.0";
        std::string installedBuild = "0";
    };

    explicit MacUpdateModel(Options options, QObject* parent = nullptr);

    Status status() const { return status_; }
    const std::optional<MacUpdateRelease>& availableRelease() const { return availableRelease_; }
    bool showsResult() const { return showsResult_; }
    void setShowsResult(bool shows);   // the sheet's dismissal clears it

    // `done` runs when this call's effects are all applied (at once when it did not go ahead).
    void check(bool userInitiated, std::function<void()> done = {});

    // A loader that fetches the feed with these options.
    static Loader feedLoader(const UpdateFeedOptions& options);

Q_SIGNALS:
    void statusChanged();
    void availableReleaseChanged();
    void showsResultChanged();

private:
    void setStatus(Status status);
    void setAvailableRelease(std::optional<MacUpdateRelease> release);

    Options options_;
    Status status_ = Status::idle;
    std::optional<MacUpdateRelease> availableRelease_;
    bool showsResult_ = false;
    bool noFeed_ = false;   // built without a release feed
    std::optional<double> lastAttempt_;   // in memory only: the first automatic check of a run goes ahead
};

inline constexpr double kAutomaticUpdateInterval = 86400;

}  // namespace vq
