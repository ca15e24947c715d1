// The views of OwnedChampion that read its captured copies (declared in owned_champion.hpp).
#include <algorithm>

#include "scoring/clan_boss_build_capture.hpp"
#include "store/owned_champion.hpp"

namespace vq {

namespace {

// Maps each assessment rating to the readiness of the same name; the trailing notRated is reached
// only by a value outside the three enumerators.
BuildReadiness fromAssessment(raid::BuildAssessment::Rating rating) {
    switch (rating) {
        case raid::BuildAssessment::Rating::unbuilt: return BuildReadiness::unbuilt;
        case raid::BuildAssessment::Rating::usable: return BuildReadiness::usable;
        case raid::BuildAssessment::Rating::strong: return BuildReadiness::strong;
    }
    return BuildReadiness::notRated;
}

}  // namespace

// Three cases: a row with no synced data counts every copy present; data that decodes to no copies
// counts none; otherwise a copy the capture lists reads its own isPresent flag, and an index past
// the captured copies (copyAt gives null) counts as present, so with two captured copies, copy 4
// is present.
bool OwnedChampion::isSyncedCopyPresent(std::int64_t copyIndex) const {
    if (!syncedCopiesData) return true;
    const auto& builds = syncedBuilds();
    if (!builds.copies) return false;
    const raid::SyncedCopy* copy = builds.copyAt(copyIndex);
    return copy == nullptr || copy->isPresent;
}

// Reads the assessment keyed by copy index from the cached decode of syncedCopiesData; an index
// with no captured assessment gives none.
std::optional<raid::BuildAssessment> OwnedChampion::syncedAssessment(std::int64_t copyIndex) const {
    const auto& assessments = syncedBuilds().assessments;
    const auto it = assessments.find(copyIndex);
    if (it == assessments.end()) return std::nullopt;
    return it->second;
}

// A user rating wins over any assessment; only a stored rating that reads as notRated falls
// through to the captured one, and with neither the copy stays notRated.
BuildReadiness OwnedChampion::effectiveReadiness(std::int64_t copyIndex) const {
    const BuildReadiness stored = storedReadiness(copyIndex);
    if (stored != BuildReadiness::notRated) return stored;
    const auto& assessments = syncedBuilds().assessments;
    const auto it = assessments.find(copyIndex);
    return it == assessments.end() ? BuildReadiness::notRated : fromAssessment(it->second.rating);
}

// One rating per copy up to effectiveCopyCount, so a stored copy count of 0 still yields one
// entry.
std::vector<BuildReadiness> OwnedChampion::effectiveReadinessByCopy() const {
    std::vector<BuildReadiness> ratings;
    for (std::int64_t i = 0; i < effectiveCopyCount(); ++i) ratings.push_back(effectiveReadiness(i));
    return ratings;
}

// Copies the capture marks absent are never asked for; the first present copy with no rating and
// no assessment answers true.
bool OwnedChampion::needsRating() const {
    const auto& assessments = syncedBuilds().assessments;
    for (std::int64_t i = 0; i < effectiveCopyCount(); ++i)
        if (isSyncedCopyPresent(i) && storedReadiness(i) == BuildReadiness::notRated && !assessments.contains(i))
            return true;
    return false;
}

// Absent copies are skipped but keep their index-based ids, so a three-copy row whose copy 2 is
// absent offers "id#copy1" and "id#copy3"; each copy carries whether it is unbuilt and its
// readiness bonus.
raid::RosterPlanner::Entry OwnedChampion::plannerEntry(raid::GameContent content) const {
    raid::RosterPlanner::Entry entry;
    entry.championID = championId;
    const auto ids = instanceIDs();
    for (std::int64_t i = 0; i < static_cast<std::int64_t>(ids.size()); ++i) {
        if (!isSyncedCopyPresent(i)) continue;
        const BuildReadiness readiness = effectiveReadiness(i);
        entry.copies.push_back({ids[static_cast<std::size_t>(i)], readiness == BuildReadiness::unbuilt,
                                plannerReadinessBonus(readiness)});
    }
    entry.isLocked = isLockedFor(content);
    entry.isPreferred = isPreferred;
    entry.isUnavailable = isUnavailableFor(content);
    const auto locked = lockedCopyIndicesByContent.find(std::string(raid::rawValue(content)));
    // The locked copy index must name one of the instance ids; a negative or too-large index
    // leaves the entry without a locked instance.
    if (locked != lockedCopyIndicesByContent.end() && locked->second >= 0 &&
        locked->second < static_cast<std::int64_t>(ids.size()))
        entry.lockedInstanceID = ids[static_cast<std::size_t>(locked->second)];
    return entry;
}

std::optional<std::string> OwnedChampion::plannedLockedInstanceID(raid::GameContent content) const {
    if (!isLockedFor(content) || isUnavailableFor(content)) return std::nullopt;
    // A single entry carries one locked copy, so its plan pins at most one.
    const auto plan = raid::RosterPlanner::plan({plannerEntry(content)}, raid::TeamPlanningMode::readyNow);
    // The planner pinning nothing, for instance when no copy is offered, gives no pinned copy.
    if (plan.lockedInstanceIDs.empty()) return std::nullopt;
    return *plan.lockedInstanceIDs.begin();
}

// With copies "x#copy1" and "x#copy2" and the planner pinning "x#copy2", toggling "x#copy2"
// unlocks, while toggling "x#copy1" locks to copy index 0; the iterator distance is the copy index
// setLocked records.
void OwnedChampion::toggleLock(raid::GameContent content, std::string_view instanceID) {
    const auto ids = instanceIDs();
    const auto found = std::find(ids.begin(), ids.end(), instanceID);
    if (found == ids.end()) return;
    const auto pinned = plannedLockedInstanceID(content);
    setLocked(!pinned || *pinned != instanceID, content, found - ids.begin());
}

// Stats and build are cleared first so catalogue values never stand for a copy without captured
// data; only a copy copyAt finds gets its captured stats and Clan Boss build, and names gain " #n"
// (the instance number) only when the row has two or more copies.
std::vector<raid::Champion> OwnedChampion::champions(const raid::Champion& catalogueChampion) const {
    std::vector<raid::Champion> result;
    const auto ids = instanceIDs();
    const auto& builds = syncedBuilds();
    for (std::int64_t i = 0; i < static_cast<std::int64_t>(ids.size()); ++i) {
        if (!isSyncedCopyPresent(i)) continue;
        raid::Champion champion = catalogueChampion;
        champion.id = ids[static_cast<std::size_t>(i)];
        if (copyCount >= 2) champion.name += " #" + std::to_string(i + 1);
        champion.equippedStats.reset();
        champion.clanBossBuild.reset();
        if (const raid::SyncedCopy* copy = builds.copyAt(i)) {
            champion.equippedStats = copy->champion.stats;
            champion.clanBossBuild = raid::makeClanBossBuild(copy->champion);
        }
        result.push_back(std::move(champion));
    }
    return result;
}

}  // namespace vq
