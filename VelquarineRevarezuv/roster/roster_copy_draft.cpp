/*
 * Holds the calculations behind the champion detail sheet: building the copy draft from a stored
 * row, the rating menus with their labels and descriptions, the copy footnote and footer, the lock
 * toggle states, and writing the draft back. Apart from `applyRosterDetail`, which changes the
 * row, they only read the row and return values. The sheet calls them again whenever it redraws,
 * so each result reflects the current draft and store.
 */
#include "roster/roster_copy_draft.hpp"

#include <algorithm>

namespace vq {

RosterCopyDraft RosterCopyDraft::of(const OwnedChampion& row) {
    const std::vector<BuildReadiness> stored = row.storedReadinessByCopy();
    const auto n = std::int64_t(stored.size());
    // A first copy left unrated, or stored as no known rating, gives new copies "usable".
    const auto first = buildReadinessFromRaw(row.readinessRawValue);
    const BuildReadiness fill = first && *first != BuildReadiness::notRated ? *first : BuildReadiness::usable;
    RosterCopyDraft draft;
    // For example, 3 stored copies `[usable, notRated, strong]` give a limit of 10 and ten
    // ratings. Indices 3 to 9 get `fill`, `initiallyUnrated` is {1} and `copyCount` is 3.
    draft.limit = std::max<std::int64_t>(10, n);
    draft.ratings = stored;
    draft.ratings.resize(std::size_t(draft.limit), fill);
    for (std::int64_t i = 0; i < n; ++i)
        if (stored[std::size_t(i)] == BuildReadiness::notRated) draft.initiallyUnrated.insert(i);
    draft.copyCount = n;
    return draft;
}

std::vector<BuildReadiness> rosterReadinessOptions(const RosterCopyDraft& draft, const OwnedChampion& row,
                                                   std::int64_t copy) {
    // The full list is offered only to a copy that started unrated or has a captured assessment;
    // otherwise the first entry of `kAllBuildReadiness` is left out.
    if (draft.initiallyUnrated.contains(copy) || row.syncedAssessment(copy))
        return {kAllBuildReadiness.begin(), kAllBuildReadiness.end()};
    return {kAllBuildReadiness.begin() + 1, kAllBuildReadiness.end()};
}

std::string rosterReadinessLabel(BuildReadiness readiness, const std::optional<raid::BuildAssessment>& assessment) {
    switch (readiness) {
    case BuildReadiness::notRated:
        // Without an assessment, no rating is shown as "Not rated"; with one, the automatic
        // estimate is shown after "Auto ·".
        if (!assessment) return "Not rated";
        switch (assessment->rating) {
        case raid::BuildAssessment::Rating::unbuilt: return "Auto \u00b7 Unbuilt";
        case raid::BuildAssessment::Rating::usable: return "Auto \u00b7 Usable";
        case raid::BuildAssessment::Rating::strong: return "Auto \u00b7 Strong";
        }
        return "Not rated";
    case BuildReadiness::unbuilt: return "Unbuilt";
    case BuildReadiness::usable: return "Usable";
    case BuildReadiness::strong: return "Strong";
    case BuildReadiness::elite: return "Elite";
    }
    return {};
}

std::vector<RosterReadinessLine> rosterReadinessDescription(const RosterCopyDraft& draft, const OwnedChampion& row,
                                                            std::int64_t copy) {
    const BuildReadiness chosen = draft.ratings.at(std::size_t(copy));
    using Kind = RosterReadinessLine::Kind;
    // An unrated copy with an assessment gets the estimate's reasons, its first next step and the
    // estimate note; without one it falls through to the fixed text.
    if (chosen == BuildReadiness::notRated) {
        if (const auto assessment = row.syncedAssessment(copy)) {
            std::string reasons;
            // Reasons are joined with " · ", so `["a", "b"]` becomes "a · b" and no reasons give
            // an empty line.
            for (const std::string& reason : assessment->reasons) reasons += (reasons.empty() ? "" : " \u00b7 ") + reason;
            std::vector<RosterReadinessLine> lines{{reasons, Kind::footnote}};
            if (!assessment->nextSteps.empty()) lines.push_back({assessment->nextSteps.front(), Kind::footnote});
            lines.push_back({std::string(raid::BuildAssessment::estimateNote), Kind::caption});
            return lines;
        }
    }
    switch (chosen) {
    case BuildReadiness::notRated: return {{"Build data hasn't been captured yet", Kind::footnote}};
    case BuildReadiness::unbuilt: return {{"Owned, but not ready to field yet. Left out of Ready now teams", Kind::footnote}};
    case BuildReadiness::usable: return {{"A working build for this champion", Kind::footnote}};
    case BuildReadiness::strong: return {{"A champion you trust in difficult content", Kind::footnote}};
    case BuildReadiness::elite: return {{"One of your best-built champions", Kind::footnote}};
    }
    return {};
}

std::string rosterCopiesFootnote(std::int64_t copyCount) {
    return copyCount == 1 ? "Add a copy only if you own a duplicate."
                          : "Each copy can be considered separately when building a team.";
}

std::optional<std::string> rosterReadinessFooter(std::int64_t copyCount, bool hasSyncAccount) {
    // A single copy, or zero, gets no footer.
    if (copyCount < 2) return std::nullopt;
    return hasSyncAccount ? "Synced builds use an automatic estimate unless you choose a rating. Unbuilt copies are "
                            "left out of Ready now teams."
                          : "Rate each copy: duplicates are often built differently. Unbuilt copies are left out of "
                            "Ready now teams.";
}

std::map<raid::GameContent, std::int64_t> otherLockCounts(const std::vector<std::shared_ptr<OwnedChampion>>& owned,
                                                          const std::string& championId) {
    std::map<raid::GameContent, std::int64_t> counts;
    // Every content starts at zero, so each one has a key even when no other row locks it.
    for (const raid::GameContent content : raid::kAllGameContents) counts[content] = 0;
    for (const auto& row : owned) {
        // Skips every row with this champion's id, not just the sheet's own row.
        if (row->championId == championId) continue;
        for (const raid::GameContent content : raid::kAllGameContents)
            if (row->isLockedFor(content)) ++counts[content];
    }
    return counts;
}

RosterLockRow rosterLockRow(raid::GameContent content, const std::set<raid::GameContent>& lockedContents,
                            const std::map<raid::GameContent, std::int64_t>& otherCounts, const OwnedChampion& row) {
    RosterLockRow lock;
    lock.isOn = lockedContents.contains(content);
    const auto others = otherCounts.find(content);
    const std::int64_t size = raid::teamSize(content);
    // A content can't be newly locked once others fill its team: with a team size of 5 and 5
    // others locked, the toggle is disabled with "5 champions are already locked". A toggle
    // already on stays enabled so it can be turned off.
    if (!lock.isOn && others != otherCounts.end() && others->second >= size) {
        lock.isEnabled = false;
        lock.caption = std::to_string(size) + " champions are already locked";
    } else if (!lock.isOn && row.isUnavailableFor(content)) {
        lock.caption = "Marked not available. Locking brings it back.";
    }
    return lock;
}

std::set<raid::GameContent> storedLockedContents(const OwnedChampion& row) {
    std::set<raid::GameContent> contents;
    for (const std::string& raw : row.lockedContentRawValues)
        if (const auto content = raid::kGameContentRaw.parse(raw)) contents.insert(*content);
    return contents;
}

std::vector<const raid::SyncedCopy*> presentSyncedCopies(const OwnedChampion& row) {
    std::vector<const raid::SyncedCopy*> present;
    const auto& copies = row.syncedBuilds().copies;
    // Empty when nothing has been captured.
    if (!copies) return present;
    for (const raid::SyncedCopy& copy : *copies)
        if (copy.isPresent) present.push_back(&copy);
    return present;
}

std::string syncedCopyGroupTitle(const raid::SyncedCopy& copy) {
    // For example, copy index 0 at rank 6, level 60 gives "Copy 1 · Rank 6, level 60".
    return "Copy " + std::to_string(copy.copyIndex + 1) + " \u00b7 Rank " + std::to_string(copy.champion.rank) +
           ", level " + std::to_string(copy.champion.level);
}

void applyRosterDetail(OwnedChampion& row, const RosterCopyDraft& draft, bool isPreferred,
                       const std::set<raid::GameContent>& lockedContents) {
    // Sets the count before the ratings, which are written only for copies within the new count.
    row.setCopyCount(draft.copyCount, std::nullopt);
    for (std::int64_t copy = 0; copy < draft.copyCount; ++copy) row.setReadiness(draft.ratings.at(std::size_t(copy)), copy);
    row.isPreferred = isPreferred;
    for (const raid::GameContent content : raid::kAllGameContents) {
        const bool stored = row.isLockedFor(content);
        const bool wanted = lockedContents.contains(content);
        // Only contents whose stored state differs from the draft are changed.
        if (stored != wanted) row.setLocked(wanted, content, std::nullopt);
    }
}

}  // namespace vq
