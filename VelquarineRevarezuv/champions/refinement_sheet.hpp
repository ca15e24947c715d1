// The finder's refinement sheet: four sections of toggle rows (Role, Affinity, Rarity, Faction)
// writing straight into the finder's query, and "Clear refinements" while any is chosen. It
// keeps no state of its own; closing it neither commits nor reverts anything.
#pragma once

#include <set>

#include "catalogue/champion_finder.hpp"
#include "champions/list_sheet.hpp"

class QAbstractButton;

namespace vq {

// Removes the value when the set holds it, else inserts it.
template <class E>
void toggleRefinement(std::set<E>& set, E value) {
    if (!set.erase(value)) set.insert(value);
}
// Empties roles, factions, affinities and rarities, in that order; effects and tags stay.
void clearRefinements(raid::ChampionFinderQuery& query);
// Whether any of the four refinement sets holds a value.
bool hasRefinements(const raid::ChampionFinderQuery& query);

class FinderRefinementView : public ListSheet {
    Q_OBJECT
public:
    // `query` belongs to the finder and must outlive the sheet.
    FinderRefinementView(raid::ChampionFinderQuery& query, QWidget* parent);
    // The row of one value, named "refine-<section>-<raw value>" ("refine-role-hp").
    QAbstractButton* row(const QString& objectName) const;

Q_SIGNALS:
    // After every toggle and after clearing: the finder searches again.
    void refinementsChanged();

private:
    void refresh();
    raid::ChampionFinderQuery& query_;
    ListSection* clearSection_;
};

}  // namespace vq
