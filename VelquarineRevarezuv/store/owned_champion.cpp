/*
 * Keeps a roster row's stored values consistent. Content lists stay sorted and distinct. Copy 0's
 * readiness lives in readinessRawValue and copy k's in extraCopyReadinessRawValues[k-1], falling
 * back to copy 0's rating when absent or unreadable. Locking a content clears it from the
 * unavailable list and marking it unavailable clears its lock, while per-content locked copy
 * indices stay within the copy count. Snapshots copy every stored field but isLocked, so a row can
 * be rebuilt later and inserted into a RosterStore.
 */
#include "store/owned_champion.hpp"

#include <algorithm>
#include <tuple>

#include "recommendation/captured_roster.hpp"
#include "json/json.hpp"
#include "store/roster_store.hpp"
#include "store/synced_copies_data.hpp"

namespace vq {

namespace {

// Sorts, then drops adjacent repeats, so {b,a,b} becomes {a,b}.
void sortDistinct(std::vector<std::string>& list) {
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
}

bool contains(const std::vector<std::string>& list, std::string_view value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Ties every stored field by reference so operator== compares them in one tuple comparison; a
// field left out here is ignored by equality.
auto storedValues(const OwnedChampion& r) {
    return std::tie(r.championId, r.rank, r.level, r.addedAt, r.isPreferred, r.isLocked, r.lockedContentRawValues,
                    r.lockedCopyIndicesByContent, r.unavailableContentRawValues, r.copyCount, r.readinessRawValue,
                    r.extraCopyReadinessRawValues, r.syncAccountID, r.syncedCopiesData, r.syncRevision);
}

}  // namespace

std::optional<std::string> OwnedChampion::storedDamage() const {
    // Every copy index is counted through: a larger count would size loops and lists by it.
    if (copyCount > kMaxCopyIndex + 1) return "copyCount is " + std::to_string(copyCount);
    return std::nullopt;
}

bool operator==(const OwnedChampion& a, const OwnedChampion& b) { return storedValues(a) == storedValues(b); }

OwnedChampion OwnedChampion::make(std::string championId, std::int64_t rank, std::optional<std::int64_t> level,
                                  double addedAt, bool isPreferred, const std::vector<raid::GameContent>& lockedContents,
                                  std::int64_t copyCount, BuildReadiness readiness) {
    OwnedChampion row;
    row.championId = std::move(championId);
    row.rank = rank;
    row.level = level;
    row.addedAt = addedAt;
    row.isPreferred = isPreferred;
    for (auto content : lockedContents) row.lockedContentRawValues.emplace_back(raid::rawValue(content));
    // Passing the same content twice stores it once.
    sortDistinct(row.lockedContentRawValues);
    // Counts below 1 store 1, so 0 or -3 become 1.
    row.copyCount = std::max<std::int64_t>(copyCount, 1);
    // extraCopyReadinessRawValues stays empty, so every later copy reads back this readiness.
    row.readinessRawValue = std::string(rawValue(readiness));
    return row;
}

BuildReadiness OwnedChampion::storedReadiness(std::int64_t copyIndex) const {
    // An unreadable first-copy value reads as usable.
    const BuildReadiness first = buildReadinessFromRaw(readinessRawValue).value_or(BuildReadiness::usable);
    if (copyIndex <= 0) return first;
    // Copy 2 reads extraCopyReadinessRawValues[1]; a missing or unreadable entry falls back to the
    // first copy's rating.
    const auto entry = static_cast<std::size_t>(copyIndex - 1);
    if (entry < extraCopyReadinessRawValues.size())
        if (auto parsed = buildReadinessFromRaw(extraCopyReadinessRawValues[entry])) return *parsed;
    return first;
}

std::vector<BuildReadiness> OwnedChampion::storedReadinessByCopy() const {
    std::vector<BuildReadiness> ratings;
    for (std::int64_t i = 0; i < effectiveCopyCount(); ++i) ratings.push_back(storedReadiness(i));
    return ratings;
}

void OwnedChampion::setFirstCopyReadiness(BuildReadiness readiness) {
    // Taken before readinessRawValue changes: extra copies without a readable entry are pinned to
    // the old first rating, so changing copy 0 does not change what later copies read. With
    // copyCount 3 and no extras, two entries holding the old rating are written first.
    const std::string first(rawValue(storedReadiness(0)));
    std::vector<std::string> extra;
    // The rebuilt list has exactly copyCount-1 entries; readable ones are kept, entries past that
    // length are dropped.
    if (copyCount >= 2) {
        extra.reserve(static_cast<std::size_t>(copyCount - 1));
        for (std::size_t k = 0; k < static_cast<std::size_t>(copyCount - 1); ++k) {
            const bool keeps = k < extraCopyReadinessRawValues.size() &&
                               buildReadinessFromRaw(extraCopyReadinessRawValues[k]).has_value();
            extra.push_back(keeps ? extraCopyReadinessRawValues[k] : first);
        }
    }
    extraCopyReadinessRawValues = std::move(extra);
    readinessRawValue = std::string(rawValue(readiness));
}

void OwnedChampion::setReadiness(BuildReadiness readiness, std::int64_t copyIndex) {
    // Copy 0 and negative indices go through setFirstCopyReadiness so later copies keep their
    // fallback.
    if (copyIndex <= 0) return setFirstCopyReadiness(readiness);
    const std::string first(rawValue(storedReadiness(0)));
    const auto entry = static_cast<std::size_t>(copyIndex - 1);
    // Gaps are filled with the current first rating so they read as before; setting copy 3 with no
    // extras fills entries 0 and 1 with it and writes entry 2.
    if (extraCopyReadinessRawValues.size() <= entry) extraCopyReadinessRawValues.resize(entry + 1, first);
    extraCopyReadinessRawValues[entry] = std::string(rawValue(readiness));
}

void OwnedChampion::setCopyCount(std::int64_t count, std::optional<BuildReadiness> newCopies) {
    const std::int64_t newCount = std::max<std::int64_t>(count, 1);
    const std::int64_t oldCount = copyCount;
    // New copies are rated only when the count grows to at least 2, starting at the old count (at
    // least 1), so copy 0 is untouched; 1 to 3 rates copies 1 and 2.
    if (newCopies && count >= 2 && count > oldCount)
        for (std::int64_t i = std::max<std::int64_t>(oldCount, 1); i < newCount; ++i) setReadiness(*newCopies, i);
    copyCount = newCount;
    // Per-content locks naming a negative or no longer existing copy are dropped.
    std::erase_if(lockedCopyIndicesByContent,
                  [&](const auto& entry) { return entry.second < 0 || entry.second >= newCount; });
    // At most newCount-1 extra entries remain; shrinking to 2 keeps only entry 0.
    if (static_cast<std::int64_t>(extraCopyReadinessRawValues.size()) >= newCount)
        extraCopyReadinessRawValues.resize(static_cast<std::size_t>(newCount - 1));
}

std::vector<std::string> OwnedChampion::instanceIDs() const {
    std::vector<std::string> ids;
    ids.reserve(static_cast<std::size_t>(effectiveCopyCount()));
    // Instance numbers start at 1, one per effective copy.
    for (std::int64_t i = 0; i < effectiveCopyCount(); ++i) ids.push_back(raid::copyInstanceID(championId, i + 1));
    return ids;
}

bool OwnedChampion::isLockedFor(raid::GameContent content) const {
    return contains(lockedContentRawValues, raid::rawValue(content));
}

bool OwnedChampion::isUnavailableFor(raid::GameContent content) const {
    return contains(unavailableContentRawValues, raid::rawValue(content));
}

// Returns the list sorted and distinct either way; removal erases every occurrence.
std::vector<std::string> OwnedChampion::updatedContentList(std::vector<std::string> list, raid::GameContent content,
                                                           bool add) {
    const std::string raw(raid::rawValue(content));
    if (add)
        list.push_back(raw);
    else
        std::erase(list, raw);
    sortDistinct(list);
    return list;
}

void OwnedChampion::setLocked(bool locked, raid::GameContent content, std::optional<std::int64_t> copyIndex) {
    const std::string raw(raid::rawValue(content));
    lockedContentRawValues = updatedContentList(std::move(lockedContentRawValues), content, locked);
    if (locked) {
        // An index outside the effective copies is not recorded, and an earlier index for this
        // content stays.
        if (copyIndex && *copyIndex >= 0 && *copyIndex < effectiveCopyCount())
            lockedCopyIndicesByContent[raw] = *copyIndex;
        unavailableContentRawValues = updatedContentList(std::move(unavailableContentRawValues), content, false);
    } else {
        // Unlocking also forgets the locked copy index for that content.
        lockedCopyIndicesByContent.erase(raw);
    }
}

void OwnedChampion::setUnavailable(bool unavailable, raid::GameContent content) {
    unavailableContentRawValues = updatedContentList(std::move(unavailableContentRawValues), content, unavailable);
    if (unavailable) {
        // Clearing unavailability leaves locks as they are.
        lockedContentRawValues = updatedContentList(std::move(lockedContentRawValues), content, false);
        lockedCopyIndicesByContent.erase(std::string(raid::rawValue(content)));
    }
}

OwnedChampionSnapshot OwnedChampionSnapshot::of(const OwnedChampion& r) {
    // isLocked is not carried, so a restored row holds it as a fresh row does.
    return {r.championId,        r.rank,
            r.level,             r.addedAt,
            r.isPreferred,       r.lockedContentRawValues,
            r.lockedCopyIndicesByContent, r.unavailableContentRawValues,
            r.copyCount,         r.readinessRawValue,
            r.extraCopyReadinessRawValues, r.syncAccountID,
            r.syncedCopiesData,  r.syncRevision};
}

std::shared_ptr<OwnedChampion> OwnedChampionSnapshot::restore(RosterStore& store) const {
    auto row = std::make_shared<OwnedChampion>();
    row->championId = championId;
    row->rank = rank;
    row->level = level;
    row->addedAt = addedAt;
    row->isPreferred = isPreferred;
    // copyCount is raised to at least 1, as in make; other fields are copied unchanged.
    row->copyCount = std::max<std::int64_t>(copyCount, 1);
    row->lockedContentRawValues = lockedContentRawValues;
    row->lockedCopyIndicesByContent = lockedCopyIndicesByContent;
    row->unavailableContentRawValues = unavailableContentRawValues;
    row->readinessRawValue = readinessRawValue;
    row->extraCopyReadinessRawValues = extraCopyReadinessRawValues;
    row->syncAccountID = syncAccountID;
    row->syncedCopiesData = syncedCopiesData;
    row->syncRevision = syncRevision;
    // The row is inserted before it is returned to the caller.
    store.insert(row);
    return row;
}

}  // namespace vq
