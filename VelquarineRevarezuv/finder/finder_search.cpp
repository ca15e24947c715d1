/*
 * Implements the search state's actions, the building of results for one of the two scopes, and
 * the texts of the page's controls. For the whole collection, results point straight into the
 * dataset's champions. For the roster, the catalogue entries of owned rows are first copied into
 * ownedCandidates_, and the results point into those copies. In both scopes the match lists are
 * emptied when no ability is chosen.
 */
#include "finder/finder_search.hpp"

#include <algorithm>
#include <unordered_map>

#include "champions/champion_vocabulary.hpp"
#include "champions/refinement_sheet.hpp"
#include "finder/finder_presets.hpp"

namespace vq {

QString finderScopeTitle(FinderScope scope) {
    return scope == FinderScope::owned ? QStringLiteral("My roster") : QStringLiteral("All champions");
}

std::optional<FinderScope> finderScopeFromTitle(const QString& title) {
    // The title must match exactly, case included, so "my roster" maps to no scope.
    for (const FinderScope scope : kAllFinderScopes)
        if (finderScopeTitle(scope) == title) return scope;
    return std::nullopt;
}

std::size_t FinderSearch::refinementCount() const {
    // Each chosen value counts once: two rarities and one faction give 3. Abilities, target and
    // match mode are not counted.
    return query.roles.size() + query.factions.size() + query.affinities.size() + query.rarities.size();
}

void FinderSearch::abilitiesChanged() {
    // The early return keeps the target and the match mode while any ability remains, so removing
    // all but the last ability leaves them alone.
    if (!query.effects.empty()) return;
    query.effectTarget.reset();
    query.effectMatchMode = raid::ChampionFinderMatchMode::all;
}

void FinderSearch::removeEffect(raid::EffectKind kind) {
    // Erasing a kind that is not selected changes nothing, but the reset check still runs.
    query.effects.erase(kind);
    abilitiesChanged();
}

void FinderSearch::clear() {
    query.effects.clear();
    query.effectTarget.reset();
    query.effectMatchMode = raid::ChampionFinderMatchMode::all;
    // The scope is not touched; only the query is reset.
    clearRefinements(query);
}

void FinderSearch::applyPreset(const FinderPreset& preset) {
    // The preset's abilities replace the current set rather than being added to it.
    query.effects = preset.effects;
    query.effectTarget = preset.target;
    query.effectMatchMode = preset.matchMode;
}

FinderResults::FinderResults(const FinderSearch& search, const raid::ChampionDataset& dataset,
                             const std::vector<std::shared_ptr<OwnedChampion>>& rows, std::string_view locale) {
    const raid::ChampionFinderQuery& query = search.query;
    if (search.scope == FinderScope::all) {
        // These results point into dataset.champions, so the dataset must outlive them.
        results_ = raid::ChampionFinder::search(dataset.champions, query, locale);
    } else {
        searchRoster(query, dataset, rows, locale);
    }
    // Without an ability the finder lists every effect of a champion as a match; a card says
    // "Matches your refinements" for such a result instead of calling them matching skills.
    if (query.effects.empty())
        for (raid::ChampionFinderResult& result : results_) result.effectMatches.clear();
}

void FinderResults::searchRoster(const raid::ChampionFinderQuery& query, const raid::ChampionDataset& dataset,
                                 const std::vector<std::shared_ptr<OwnedChampion>>& rows, std::string_view locale) {
    // The first champion of each id, as the catalogue's own lookup finds it.
    std::unordered_map<std::string_view, const raid::Champion*> byID;
    byID.reserve(dataset.champions.size());
    // emplace leaves an existing key alone, so for a repeated id the first champion is kept. The
    // keys view the champions' ids, so the dataset must stay unchanged while the map is in use.
    for (const raid::Champion& champion : dataset.champions) byID.emplace(champion.id, &champion);
    // The reserve is the most copies the loop can make, one per row.
    ownedCandidates_.reserve(rows.size());
    for (const auto& row : rows) {
        const auto found = byID.find(row->championId);
        // A row whose id the catalogue lacks is skipped without an error.
        if (found == byID.end()) continue;
        // Only champions the query admits are copied: the results refer to these copies.
        if (raid::ChampionFinder::match(*found->second, query)) ownedCandidates_.push_back(*found->second);
    }
    // The finder searches the copies, so the results point into ownedCandidates_. A move of
    // FinderResults keeps that buffer, and so keeps the results valid.
    results_ = raid::ChampionFinder::search(ownedCandidates_, query, locale);
}

QString finderResultCountText(std::size_t count) {
    // Only a count of exactly 1 takes the singular "champion".
    return QString::number(count) + (count == 1 ? QStringLiteral(" champion") : QStringLiteral(" champions")) +
           QStringLiteral(" found");
}

QString finderScopeResultText(FinderScope scope) {
    return scope == FinderScope::owned ? QStringLiteral("in your roster") : QStringLiteral("in the collection");
}

QString refineButtonAccessibleLabel(std::size_t refinementCount) {
    if (refinementCount == 0) return QStringLiteral("Refine results");
    return QStringLiteral("Refine results, ") + QString::number(refinementCount) + QStringLiteral(" filters active");
}

QString finderTargetName(raid::ChampionFinderTarget target) {
    switch (target) {
    case raid::ChampionFinderTarget::enemies: return QStringLiteral("Enemies");
    case raid::ChampionFinderTarget::allies: return QStringLiteral("Allies");
    case raid::ChampionFinderTarget::selfOnly: return QStringLiteral("Self");
    }
    // This is reached only for a value outside the three named targets, and gives an empty string.
    return {};
}

QString finderTargetMenuLabel(const std::optional<raid::ChampionFinderTarget>& target) {
    if (!target) return QStringLiteral("Any target");
    // The target's name is lower-cased, so the enemies target gives "Affects enemies".
    return QStringLiteral("Affects ") + finderTargetName(*target).toLower();
}

QString finderMatchModeTitle(raid::ChampionFinderMatchMode mode) {
    return mode == raid::ChampionFinderMatchMode::all ? QStringLiteral("Match all") : QStringLiteral("Match any");
}

std::vector<raid::EffectKind> finderChipOrder(const std::set<raid::EffectKind>& effects) {
    std::vector<raid::EffectKind> order(effects.begin(), effects.end());
    // QString's operator< compares UTF-16 code units, so capitals sort before lower-case letters.
    // The stable sort keeps the set's enum order for equal names.
    std::stable_sort(order.begin(), order.end(),
                     [](raid::EffectKind a, raid::EffectKind b) { return displayName(a) < displayName(b); });
    return order;
}

}  // namespace vq
