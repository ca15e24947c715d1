/*
 * Validates the release feed's JSON manifest and decides whether its release is newer than the
 * installed one. fromFeed checks the size, schema, publication flag, platform and channel in that
 * order. It then runs the version and build through parseVersion and parseBuild only to validate
 * them, keeping the original texts. isNewer parses both sides again on each call, and both parsers
 * go through parseNumber, so any malformed or negative number ends as BadServerResponse.
 */
#include "core/mac_update_release.hpp"

#include <sys/utsname.h>

#include <charconv>

#include "json/json.hpp"

namespace vq {

namespace {

// Accepts only a non-empty run of ASCII digits that from_chars consumes whole. The digit check
// rejects a leading sign, and from_chars reports values past INT64_MAX as an error, so
// "9223372036854775808" throws.
std::int64_t parseNumber(std::string_view piece, const char* what) {
    std::int64_t value = 0;
    const bool digitsOnly =
        !piece.empty() && piece.find_first_not_of("0123456789") == std::string_view::npos;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (!digitsOnly || error != std::errc() || end != piece.data() + piece.size() || value < 0)
        throw BadServerResponse(std::string("invalid ") + what);
    return value;
}

}  // namespace

std::string releasePlatform() {
    struct utsname names {};
    // When uname fails the result is "linux-unknown", and fromFeed then compares the manifest's
    // platform against that text.
    if (::uname(&names) != 0) return "linux-unknown";
    return std::string("linux-") + names.machine;
}

std::array<std::int64_t, 3> MacUpdateRelease::parseVersion(std::string_view text) {
    std::array<std::int64_t, 3> parts{};
    std::size_t count = 0, start = 0;
    while (true) {
        const auto dot = text.find('.', start);
        // Takes the text up to the next dot, or the rest when none is left, so "1..4" yields an
        // empty middle piece and a trailing dot an empty last piece, both refused by parseNumber.
        const auto piece = text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        // Checked before storing, so a fourth piece throws instead of writing past the array;
        // "1.4" ends with count 2 and fails at the check below the loop.
        if (count == parts.size()) throw BadServerResponse("invalid version");
        parts[count++] = parseNumber(piece, "version");
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    if (count != parts.size()) throw BadServerResponse("invalid version");
    return parts;
}

std::int64_t MacUpdateRelease::parseBuild(std::string_view text) { return parseNumber(text, "build"); }

std::optional<MacUpdateRelease> MacUpdateRelease::fromFeed(std::string_view body, std::string_view platform) {
    if (body.size() > kReleaseManifestLimit) throw BadServerResponse("manifest too large");
    const json::Value document = json::parse(body);
    const json::Object& manifest = json::asObject(document, "manifest");
    // All fields are read before any is checked, so a missing schemaVersion or publicationAllowed
    // throws from the json helpers even on a withdrawn manifest.
    const std::int64_t schemaVersion = json::requiredInt64(manifest, "schemaVersion");
    const bool publicationAllowed = json::requiredBool(manifest, "publicationAllowed");
    const auto manifestPlatform = json::optionalString(manifest, "platform");
    const auto channel = json::optionalString(manifest, "channel");
    const auto version = json::optionalString(manifest, "version");
    const auto build = json::optionalString(manifest, "build");

    if (schemaVersion != 1) throw BadServerResponse("unsupported schema version");
    // Before every other test: a withdrawn manifest may leave the rest out.
    if (!publicationAllowed) return std::nullopt;
    // An absent platform is an empty optional, which never equals the given text, so it throws
    // too; the same holds for an absent channel below.
    if (manifestPlatform != platform) throw BadServerResponse("another platform");
    if (channel != "stable" && channel != "preview") throw BadServerResponse("unknown channel");
    if (!version || !build) throw BadServerResponse("no version or build");
    (void)parseVersion(*version);
    (void)parseBuild(*build);
    return MacUpdateRelease{*version, *build};
}

bool MacUpdateRelease::isNewer(std::string_view installedVersion, std::string_view installedBuild,
                               const MacUpdateRelease& release) {
    const auto published = parseVersion(release.version);
    const auto installed = parseVersion(installedVersion);
    // Parts compare as numbers and the first differing part decides: 1.10.0 beats 1.9.9 because 10
    // > 9 at index 1.
    for (std::size_t i = 0; i < published.size(); ++i)
        if (published[i] != installed[i]) return published[i] > installed[i];
    // Builds are parsed only when all three parts match, so an unreadable installed build is never
    // read when the versions differ.
    const auto publishedBuild = parseBuild(release.build);
    return publishedBuild > parseBuild(installedBuild);
}

}  // namespace vq
