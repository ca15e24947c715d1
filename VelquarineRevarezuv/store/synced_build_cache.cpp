/*
 * Decodes a roster row's stored copies once and keeps the result in one cached Value, reused while
 * the requested bytes equal the bytes it came from. value() compares the bytes with the cached
 * source and rebuilds the Value through compute() when they differ. prime() builds the same Value
 * from copies the caller has already decoded. Both run index() to fill byIndex and assessments
 * from the copies. copiesFor() only reads the cache and never computes.
 */
#include "store/synced_build_cache.hpp"

#include "common/sha256.hpp"
#include "json/json.hpp"
#include "store/synced_copies_data.hpp"

namespace vq {

namespace {

// The parts that follow from the decoded copies.
void index(SyncedBuildCache::Value& value) {
    // emplace keeps the first position for a repeated copy index, so copy indices [0, 2, 0] give
    // {0→0, 2→1}.
    for (std::size_t i = 0; i < value.copies->size(); ++i) value.byIndex.emplace((*value.copies)[i].copyIndex, i);
    for (const auto& [copyIndex, position] : value.byIndex) {
        const raid::SyncedCopy& copy = (*value.copies)[position];
        // Absent copies get no assessment, and neither does a copy that assess() turns down.
        if (!copy.isPresent) continue;
        if (auto assessment = raid::BuildAssessment::assess(copy.champion))
            value.assessments.emplace(copyIndex, std::move(*assessment));
    }
}

SyncedBuildCache::Value compute(const std::optional<std::string>& data) {
    SyncedBuildCache::Value value;
    value.source = data;
    if (!data) {
        value.fingerprint = std::string(kManualFingerprint);
        return value;
    }
    // The hash is taken before decoding, so bytes that fail to decode still get their own
    // fingerprint.
    value.fingerprint = raid::sha256Hex(*data);
    // Only json::DecodeError is caught: copies, byIndex and assessments then stay empty.
    try {
        value.copies = decodeSyncedCopies(*data);
    } catch (const json::DecodeError&) {
        return value;   // the row then has no present copies; the importer reports the error
    }
    index(value);
    return value;
}

}  // namespace

const raid::SyncedCopy* SyncedBuildCache::Value::copyAt(std::int64_t copyIndex) const {
    const auto it = byIndex.find(copyIndex);
    // Dereferencing copies without a check relies on byIndex being filled only from decoded
    // copies.
    return it == byIndex.end() ? nullptr : &(*copies)[it->second];
}

const std::vector<raid::SyncedCopy>* SyncedBuildCache::copiesFor(const std::optional<std::string>& data) const {
    // Null when nothing is cached, when the cached bytes did not decode, or when the bytes differ
    // in content.
    if (!cached_ || !cached_->copies || cached_->source != data) return nullptr;
    return &*cached_->copies;
}

void SyncedBuildCache::prime(const std::string& data, std::vector<raid::SyncedCopy> copies) {
    Value value;
    value.source = data;
    value.fingerprint = raid::sha256Hex(data);
    value.copies = std::move(copies);
    index(value);
    cached_ = std::move(value);
}

const SyncedBuildCache::Value& SyncedBuildCache::value(const std::optional<std::string>& data) {
    // The comparison is by content, so equal bytes held in another string reuse the cached Value.
    if (!cached_ || cached_->source != data) cached_ = compute(data);
    return *cached_;
}

}  // namespace vq
