/*
 * Runs update checks. The constructor fills in a feed-based loader and the system clock when none
 * are given. check() decides whether a check may go ahead, records the attempt, marks the model
 * checking and calls the loader. The loader's callback turns the result into a status and an
 * announced release. Each setter emits its signal only when the value really changes.
 */
#include "core/mac_update_model.hpp"

#include <QPointer>

#include "account/account_coding.hpp"
#include "core/update_feed.hpp"

namespace vq {

// noFeed_ is set only when the loader is built here from the configured feed, so an injected
// loader never leads to the noFeed status.
MacUpdateModel::MacUpdateModel(Options options, QObject* parent) : QObject(parent), options_(std::move(options)) {
    if (!options_.loader) {
        UpdateFeedOptions feed;
        feed.feed = configuredUpdateFeed();
        noFeed_ = feed.feed.isEmpty();
        options_.loader = feedLoader(feed);
    }
    if (!options_.now) options_.now = raid::currentCaptureTime;
}

// Adapts fetchRelease's result to LoaderResult: a failure becomes its reason string, and anything
// else becomes the optional release. The options are captured by value, so the loader does not
// depend on the caller's struct.
MacUpdateModel::Loader MacUpdateModel::feedLoader(const UpdateFeedOptions& options) {
    return [options](std::function<void(LoaderResult)> done) {
        fetchRelease(options, [done = std::move(done)](UpdateFetchResult result) {
            if (auto* failure = std::get_if<UpdateFetchFailure>(&result))
                done(failure->why);
            else
                done(std::get<std::optional<MacUpdateRelease>>(std::move(result)));
        });
    };
}

void MacUpdateModel::setShowsResult(bool shows) {
    if (showsResult_ == shows) return;
    showsResult_ = shows;
    Q_EMIT showsResultChanged();
}

void MacUpdateModel::setStatus(Status status) {
    if (status_ == status) return;
    status_ = status;
    Q_EMIT statusChanged();
}

void MacUpdateModel::setAvailableRelease(std::optional<MacUpdateRelease> release) {
    if (availableRelease_ == release) return;
    availableRelease_ = std::move(release);
    Q_EMIT availableReleaseChanged();
}

void MacUpdateModel::check(bool userInitiated, std::function<void()> done) {
    if (userInitiated) setShowsResult(true);
    const auto skip = [&] {
        if (done) done();
    };
    // A check already in flight swallows the new one, but done still runs at once.
    if (status_ == Status::checking) return skip();
    const double now = options_.now();
    // A clock set back before the last attempt lets the check go ahead.
    if (!userInitiated && lastAttempt_ && now >= *lastAttempt_ && now - *lastAttempt_ < kAutomaticUpdateInterval)
        return skip();
    // Recorded before the loader answers, so a failed check also postpones the next automatic one
    // by a full interval.
    lastAttempt_ = now;
    setStatus(Status::checking);

    // QPointer drops the answer, done included, if the model is destroyed before the loader
    // replies.
    options_.loader([self = QPointer<MacUpdateModel>(this), done = std::move(done)](LoaderResult result) {
        if (!self) return;
        if (std::holds_alternative<std::string>(result)) {
            self->setStatus(Status::error);   // an earlier announcement stays
        } else if (auto release = std::get<std::optional<MacUpdateRelease>>(std::move(result)); !release) {
            self->setAvailableRelease(std::nullopt);
            self->setStatus(self->noFeed_ ? Status::noFeed : Status::unavailable);
        } else {
            try {
                // isNewer can throw, for instance for an installed version such as "1.2". The
                // catch turns that into the error status and leaves the announced release as it
                // was.
                const bool newer =
                    MacUpdateRelease::isNewer(self->options_.installedVersion, self->options_.installedBuild, *release);
                self->setAvailableRelease(newer ? release : std::nullopt);
                self->setStatus(newer ? Status::available : Status::current);
            } catch (const std::exception&) {
                self->setStatus(Status::error);
            }
        }
        if (done) done();
    });
}

}  // namespace vq
