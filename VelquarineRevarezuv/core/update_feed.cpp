/*
 * Fetches the release manifest with one guarded HTTPS GET and reports the outcome once through a
 * callback. fetchRelease posts a result for an empty or non-https address; otherwise it creates a
 * FeedTransfer that owns itself. The transfer checks the status and the announced length when
 * headers arrive, and it appends and size-checks the body on each read. When the reply finishes,
 * it decodes the body with MacUpdateRelease::fromFeed, while a single-shot timer caps the whole
 * transfer. Every path leads into end(), which acts once: it aborts the reply, schedules the
 * transfer's deletion and then calls done.
 */
#include "core/update_feed.hpp"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>

#include <memory>

namespace vq {

namespace {

// One transfer: the manager, the reply and the timer are owned by it and go with it.
class FeedTransfer : public QObject {
public:
    FeedTransfer(const UpdateFeedOptions& options, std::function<void(UpdateFetchResult)> done)
        : done_(std::move(done)) {
        // A fresh manager per check: nothing of an earlier check (cookies, connections,
        // credentials) carries over, and nothing is cached to disk.
        manager_ = new QNetworkAccessManager(this);
        // Redirects are manual on both the manager and the request, so a 3xx answer arrives as its
        // own status and fails the 200 check instead of being followed.
        manager_->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        manager_->setCookieJar(nullptr);

        QNetworkRequest request(options.feed);
        request.setRawHeader("Accept", "application/json");
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        if (!options.trustedAuthorities.isEmpty()) {
            QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
            // setCaCertificates replaces the system authorities rather than adding to them, so
            // only chains ending at the given certificates are accepted.
            tls.setCaCertificates(options.trustedAuthorities);
            request.setSslConfiguration(tls);
        }

        reply_ = manager_->get(request);
        connect(reply_, &QNetworkReply::metaDataChanged, this, [this] { checkHead(); });
        connect(reply_, &QNetworkReply::readyRead, this, [this] { take(); });
        connect(reply_, &QNetworkReply::finished, this, [this] { finish(); });
        // Qt's transfer timeout restarts with every byte; this one ends the whole transfer.
        auto* timer = new QTimer(this);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this] { fail("the release feed did not answer in time"); });
        timer->start(options.limit);
    }

private:
    bool headAccepted() {
        const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // Before the status is known, the head counts as accepted, and finish() checks the status
        // again.
        if (!status.isValid()) return true;   // not known yet
        if (status.toInt() != 200) return false;
        const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
        // A missing Content-Length passes here, and the streamed size check in take() then limits
        // the body instead.
        return !length.isValid() || length.toLongLong() <= static_cast<qint64>(kReleaseManifestLimit);
    }

    void checkHead() {
        if (!headAccepted()) fail("the release feed gave an answer other than a manifest");
    }

    void take() {
        // reply_ is null once end() has run, so signals that arrive late do nothing.
        if (!reply_) return;
        if (!headAccepted()) return fail("the release feed gave an answer other than a manifest");
        body_ += reply_->readAll();
        // The size is checked after appending, so a body one byte over kReleaseManifestLimit fails
        // while one exactly at the limit passes.
        if (body_.size() > static_cast<qsizetype>(kReleaseManifestLimit)) fail("the release manifest is too large");
    }

    void finish() {
        if (!reply_) return;
        // take() drains any unread bytes and may itself end the transfer, which is why reply_ is
        // checked again.
        take();
        if (!reply_) return;
        if (reply_->error() != QNetworkReply::NoError) return fail(reply_->errorString().toStdString());
        const QVariant status = reply_->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid() || status.toInt() != 200) return fail("the release feed gave an answer other than a manifest");
        UpdateFetchResult result;
        try {
            result = MacUpdateRelease::fromFeed(std::string_view(body_.constData(), static_cast<std::size_t>(body_.size())));
        } catch (const std::exception& error) {
            result = UpdateFetchFailure{error.what()};
        }
        end(std::move(result));
    }

    void fail(const std::string& why) { end(UpdateFetchFailure{why}); }

    void end(UpdateFetchResult result) {
        // The first ending wins: a timeout after finish, or a finish after a failure, finds reply_
        // null and returns.
        if (!reply_) return;
        QNetworkReply* reply = std::exchange(reply_, nullptr);
        // Disconnecting before abort keeps the finished signal that abort emits from re-entering
        // finish().
        reply->disconnect(this);
        reply->abort();
        // done is moved out before deleteLater; because deletion waits for the event loop, the
        // object still exists while done runs.
        auto done = std::move(done_);
        deleteLater();
        done(std::move(result));
    }

    std::function<void(UpdateFetchResult)> done_;
    QNetworkAccessManager* manager_ = nullptr;
    QNetworkReply* reply_ = nullptr;
    QByteArray body_;
};

}  // namespace

QUrl configuredUpdateFeed() {
#ifdef VQ_UPDATE_FEED_URL
    const QUrl feed(QStringLiteral(VQ_UPDATE_FEED_URL));
    // A build-time address that is not valid https is dropped and counts as no feed.
    if (feed.isValid() && feed.scheme() == QStringLiteral("https")) return feed;
#endif
    return {};
}

void fetchRelease(const UpdateFeedOptions& options, std::function<void(UpdateFetchResult)> done) {
    if (options.feed.isEmpty()) {
        // No feed in this build: nothing is published to check against.
        QTimer::singleShot(0, [done = std::move(done)] { done(std::optional<MacUpdateRelease>()); });
        return;
    }
    // Whoever gives the address, the manifest only ever comes over TLS.
    if (options.feed.scheme() != QStringLiteral("https") || !options.feed.isValid()) {
        QTimer::singleShot(0, [done = std::move(done)] {
            done(UpdateFetchFailure{"the release feed is not an https address"});
        });
        return;
    }
    // The transfer has no owner; it deletes itself in end() along with its manager, reply and
    // timer.
    new FeedTransfer(options, std::move(done));
}

}  // namespace vq
