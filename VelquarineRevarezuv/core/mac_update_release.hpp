// A release of the desktop edition as the maker's release feed announces it, the feed's
// manifest rules, and whether a release is newer than the installed one. No Qt here.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vq {

// An answer of the release feed that is not a valid release manifest (the status, the size,
// the schema, the platform, the channel, the version or the build).
class BadServerResponse : public std::runtime_error {
public:
    explicit BadServerResponse(const std::string& why) : std::runtime_error(why) {}
};

inline constexpr std::size_t kReleaseManifestLimit = 32768;

// "linux-" and the machine's architecture as uname gives it ("linux-x86_64").
std::string releasePlatform();

struct MacUpdateRelease {
    std::string version;   // exactly as the manifest gave them, already validated
    std::string build;

    friend bool operator==(const MacUpdateRelease&, const MacUpdateRelease&) = default;

    // The manifest's release; nothing when the feed says no release is published. Throws
    // BadServerResponse, or json::DecodeError for text that is not a manifest.
    static std::optional<MacUpdateRelease> fromFeed(std::string_view body,
                                                    std::string_view platform = releasePlatform());

    // Three decimal parts, each non-empty, digits only and within a signed 64-bit integer.
    static std::array<std::int64_t, 3> parseVersion(std::string_view text);
    static std::int64_t parseBuild(std::string_view text);

    // Versions part by part, builds only when the versions are equal. Throws
    // BadServerResponse when a text it has to read is invalid.
    static bool isNewer(std::string_view installedVersion, std::string_view installedBuild,
                        const MacUpdateRelease& release);
};

}  // namespace vq
