/*
 * Tests fromFeed against hand-built manifests and isNewer against version and build pairs, with
 * table-driven cases whose SCOPED_TRACE names the failing row. The platform is fixed to
 * "linux-x86_64" so the results do not depend on the machine running them. Only the last check
 * calls releasePlatform itself.
 */
#include "core/mac_update_release.hpp"

#include <gtest/gtest.h>

#include <string>

namespace vq {
namespace mac_update_release_test {

// Prepends schemaVersion 1, so each case spells only the fields it varies; the schema-2 case
// writes its whole body itself.
std::string manifest(const std::string& fields) { return "{\"schemaVersion\": 1, " + fields + "}"; }

const std::string kValid = R"("publicationAllowed": true, "platform": "linux-x86_64", "channel": "stable", "version": "1.4.0", "build": "212")";

std::optional<MacUpdateRelease> fromFeed(const std::string& body) { return MacUpdateRelease::fromFeed(body, "linux-x86_64"); }

TEST(UpdateManifest, AcceptsOnlyAValidPublishedReleaseForThisPlatform) {
    EXPECT_EQ(fromFeed(manifest(kValid)), (MacUpdateRelease{"1.4.0", "212"}));
    // Leading zeros, the preview channel and an unknown extra field are all accepted, and the
    // version text comes back unchanged.
    EXPECT_EQ(fromFeed(manifest(R"("publicationAllowed": true, "platform": "linux-x86_64", "channel": "preview", "version": "01.02.0", "build": "7", "extra": [1])")),
              (MacUpdateRelease{"01.02.0", "7"}));
    // Withdrawn: nothing, whatever else it holds.
    EXPECT_EQ(fromFeed(manifest(R"("publicationAllowed": false, "platform": "macos-arm64")")), std::nullopt);

    // Each row pairs a trace name with a body that breaks exactly one rule of fromFeed.
    const struct {
        const char* name;
        std::string body;
    } refused[] = {
        {"schema 2", R"({"schemaVersion": 2, "publicationAllowed": true, "platform": "linux-x86_64", "channel": "stable", "version": "1.4.0", "build": "1"})"},
        {"no platform", manifest(R"("publicationAllowed": true, "channel": "stable", "version": "1.4.0", "build": "1")")},
        {"other platform", manifest(R"("publicationAllowed": true, "platform": "macos-arm64", "channel": "stable", "version": "1.4.0", "build": "1")")},
        {"beta", manifest(R"("publicationAllowed": true, "platform": "linux-x86_64", "channel": "beta", "version": "1.4.0", "build": "1")")},
        {"two parts", manifest(R"("publicationAllowed": true, "platform": "linux-x86_64", "channel": "stable", "version": "1.4", "build": "1")")},
        {"four parts", manifest(R"("publicationAllowed": true, "platform": "linux-x86_64", "channel": "stable", "version": "1.4.0.1", "build": "1")")},
        {"two dots", manifest(R"("publicationAllowed": true, "platform": "linux-x86_64", "channel": "stable", "version": "1..4", "build": "1")")},
        {"suffix", manifest(R"("publicationAllowed": true, "platform": "linux-x86_64", "channel": "stable", "version": "1.4.0b", "build": "1")")},
        {"space", manifest(R"("publicationAllowed": true, "platform": "linux-x86_64", "channel": "stable", "version": " 1.4.0", "build": "1")")},
        {"overflow", manifest(R"("publicationAllowed": true, "platform": "linux-x86_64", "channel": "stable", "version": "1.4.9223372036854775808", "build": "1")")},
        {"empty build", manifest(R"("publicationAllowed": true, "platform": "linux-x86_64", "channel": "stable", "version": "1.4.0", "build": "")")},
        {"letter build", manifest(R"("publicationAllowed": true, "platform": "linux-x86_64", "channel": "stable", "version": "1.4.0", "build": "2a")")},
        {"no build", manifest(R"("publicationAllowed": true, "platform": "linux-x86_64", "channel": "stable", "version": "1.4.0")")},
        {"too large", manifest(kValid + ", \"pad\": \"" + std::string(kReleaseManifestLimit, 'x') + "\"")},
    };
    // Every row must fail with BadServerResponse specifically. The overflow row uses INT64_MAX
    // plus one, and the too-large row pads kValid with kReleaseManifestLimit characters so the
    // body exceeds the limit before any parsing.
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_THROW(fromFeed(c.body), BadServerResponse);
    }
    // Not a manifest at all: the decoder's own error.
    EXPECT_ANY_THROW(fromFeed(R"({"schemaVersion": 1})"));
    // "not json" fails inside json::parse itself, before any manifest field is read.
    EXPECT_ANY_THROW(fromFeed("not json"));
}

TEST(UpdateManifest, ComparesVersionsAsNumbersAndBuildsOnlyWhenVersionsAreEqual) {
    const struct {
        const char* installedVersion;
        const char* installedBuild;
        MacUpdateRelease release;
        bool newer;
    } cases[] = {
        {"1.9.9", "1", {"1.10.0", "1"}, true},
        {"1.2.3", "11", {"1.2.3", "12"}, true},
        {"1.2.3", "11", {"1.2.3", "11"}, false},
        {"1.2.3", "1", {"1.2.2", "99"}, false},
        {"1.2.3", "not a number", {"1.3.0", "1"}, true},   // the build is not read
    };
    // The last case has an unreadable installed build, but 1.3.0 > 1.2.3 ends the comparison
    // first, showing that builds are parsed only on equal versions.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.release.version + " " + c.release.build);
        EXPECT_EQ(MacUpdateRelease::isNewer(c.installedVersion, c.installedBuild, c.release), c.newer);
    }
    // A two-part version throws even when it is the installed side, not the release, that is
    // malformed.
    EXPECT_THROW(MacUpdateRelease::isNewer("1.2", "1", {"1.2.3", "1"}), BadServerResponse);
    // Equal versions force the installed build to be read, so "x" throws here, unlike the last
    // table case.
    EXPECT_THROW(MacUpdateRelease::isNewer("1.2.3", "x", {"1.2.3", "1"}), BadServerResponse);
    // Only the prefix is checked, since the architecture depends on the machine; rfind starting at
    // 0 tests whether the text starts with "linux-".
    EXPECT_EQ(releasePlatform().rfind("linux-", 0), 0u);
}

}  // namespace mac_update_release_test
}  // namespace vq
