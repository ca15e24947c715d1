// What a roster row's stored captured copies say, decoded once per distinct content: the
// copies by index, a build assessment per present copy and a fingerprint of the bytes.
// Every screen refresh asks these questions of every row; the bytes change only on import.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "account/build_assessment.hpp"
#include "account/synced_copy.hpp"

namespace vq {

inline constexpr std::string_view kManualFingerprint = "manual";

class SyncedBuildCache {
public:
    struct Value {
        std::optional<std::string> source;                  // the bytes it was computed from
        std::optional<std::vector<raid::SyncedCopy>> copies;   // none without data or when it does not decode
        std::map<std::int64_t, std::size_t> byIndex;        // copy index -> first position in `copies`
        std::map<std::int64_t, raid::BuildAssessment> assessments;   // present copies with gear data
        std::string fingerprint;   // "manual" without data; else the SHA-256 of the bytes in hex

        const raid::SyncedCopy* copyAt(std::int64_t copyIndex) const;
    };

    SyncedBuildCache() = default;
    // A cache belongs to one row object: a copied row starts with an empty one.
    SyncedBuildCache(const SyncedBuildCache&) {}
    SyncedBuildCache& operator=(const SyncedBuildCache&) {
        cached_.reset();
        return *this;
    }
    SyncedBuildCache(SyncedBuildCache&&) = default;
    SyncedBuildCache& operator=(SyncedBuildCache&&) = default;

    // The value for these bytes (or none): the cached one when they are byte for byte the
    // bytes it was computed from, otherwise a new one that replaces it. Never throws for bad
    // data. The reference stays valid until the next call with other bytes.
    const Value& value(const std::optional<std::string>& data);

    // The last computed value, if any.
    const std::optional<Value>& cached() const { return cached_; }

    // The decoded copies of the cached value when it was computed from exactly these bytes.
    const std::vector<raid::SyncedCopy>* copiesFor(const std::optional<std::string>& data) const;
    // Caches the value of `data` from its copies, already decoded (the importer has them at
    // hand): the same value as decoding the bytes would give.
    void prime(const std::string& data, std::vector<raid::SyncedCopy> copies);

private:
    std::optional<Value> cached_;
};

}  // namespace vq
