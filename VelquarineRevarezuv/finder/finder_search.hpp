// The Find section's search, apart from how it is shown: what is searched (the roster or the
// whole catalogue), the abilities, target, match mode and refinements the user chose, the
// actions that change them, the results of the catalogue's champion finder over the chosen
// candidates, and the words of the page's controls. No display here.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <QString>

#include "catalogue/champion_dataset.hpp"
#include "catalogue/champion_finder.hpp"
#include "champions/roster_changes.hpp"
#include "store/owned_champion.hpp"

namespace vq {

struct FinderPreset;

// What is searched, in the order of the scope picker's segments.
enum class FinderScope { owned, all };
inline constexpr FinderScope kAllFinderScopes[] = {FinderScope::owned, FinderScope::all};
// "My roster", "All champions": the raw value and the segment's title.
QString finderScopeTitle(FinderScope scope);
// Exactly those two texts; anything else gives nothing.
std::optional<FinderScope> finderScopeFromTitle(const QString& title);

// The page's search state. The query's tags stay empty; its effects are the selected abilities.
struct FinderSearch {
    FinderScope scope = FinderScope::owned;
    raid::ChampionFinderQuery query;

    // No ability and no refinement chosen (the target and the match mode do not count): the
    // page shows its start content.
    bool isEmpty() const { return query.isEmpty(); }
    // Chosen roles, factions, affinities and rarities; abilities do not count.
    std::size_t refinementCount() const;

    // After every change of the abilities: once none is left, the target goes back to any and
    // the match mode to all.
    void abilitiesChanged();
    void removeEffect(raid::EffectKind kind);
    // Abilities, target, match mode and refinements back to nothing; the scope stays.
    void clear();
    // The preset's abilities, target and match mode; refinements and scope stay.
    void applyPreset(const FinderPreset& preset);
};

// The finder's results for a search, with the champions they refer to. For the roster, the
// catalogue champion of every row in store order (rows the catalogue lacks are skipped); for
// the collection, the catalogue itself, which must outlive the results. A search without
// abilities gives results without match lines.
class FinderResults {
public:
    FinderResults() = default;
    FinderResults(const FinderSearch& search, const raid::ChampionDataset& dataset,
                  const std::vector<std::shared_ptr<OwnedChampion>>& rows, std::string_view locale = {});
    FinderResults(const FinderResults&) = delete;
    FinderResults& operator=(const FinderResults&) = delete;
    FinderResults(FinderResults&&) = default;   // the results keep pointing into the moved buffer
    FinderResults& operator=(FinderResults&&) = default;

    // Most matching effects first, then by name in the user's locale.
    const std::vector<raid::ChampionFinderResult>& list() const& { return results_; }
    void list() && = delete;   // the list of a temporary would go with it
    std::size_t size() const { return results_.size(); }

private:
    void searchRoster(const raid::ChampionFinderQuery& query, const raid::ChampionDataset& dataset,
                      const std::vector<std::shared_ptr<OwnedChampion>>& rows, std::string_view locale);

    std::vector<raid::Champion> ownedCandidates_;
    std::vector<raid::ChampionFinderResult> results_;
};

// "12 champions found", "1 champion found", "0 champions found".
QString finderResultCountText(std::size_t count);
// "in your roster", "in the collection".
QString finderScopeResultText(FinderScope scope);
// "Refine results", or "Refine results, 3 filters active".
QString refineButtonAccessibleLabel(std::size_t refinementCount);

// "Enemies", "Allies", "Self".
QString finderTargetName(raid::ChampionFinderTarget target);
// "Any target", or "Affects " and the target's name in lower case.
QString finderTargetMenuLabel(const std::optional<raid::ChampionFinderTarget>& target);
// "Match all", "Match any".
QString finderMatchModeTitle(raid::ChampionFinderMatchMode mode);
// The chosen abilities as chips show them: by display name, compared character by character.
std::vector<raid::EffectKind> finderChipOrder(const std::set<raid::EffectKind>& effects);

}  // namespace vq
