// Fetching the release manifest from the maker's release feed: one HTTPS GET with no cache
// and no cookies, redirects never followed, only status 200, at most 32768 bytes (by the
// announced length, while streaming and before decoding), and a limit on the whole transfer.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include <QList>
#include <QSslCertificate>
#include <QUrl>

#include "core/mac_update_release.hpp"

namespace vq {

struct UpdateFeedOptions {
    QUrl feed;                                      // empty: no feed; every fetch finds nothing
    std::chrono::milliseconds limit{8000};          // the whole transfer, not an idle time
    QList<QSslCertificate> trustedAuthorities;      // empty: the system's
};

// The feed's release, nothing when none is published, or the sentence of what failed.
struct UpdateFetchFailure {
    std::string why;
};
using UpdateFetchResult = std::variant<std::optional<MacUpdateRelease>, UpdateFetchFailure>;

// The feed address the program was built with; empty when none was set or it is not https.
QUrl configuredUpdateFeed();

// Starts the fetch on the calling thread's event loop; `done` runs there once, after the
// transfer was ended. An address other than https fails without connecting.
void fetchRelease(const UpdateFeedOptions& options, std::function<void(UpdateFetchResult)> done);

}  // namespace vq
