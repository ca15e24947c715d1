// The Find section ("championFinderView"): the user says what a team needs — abilities, a
// target, a match mode, refinements — and the page lists the champions of the roster or of the
// whole catalogue that match, adds a catalogue champion to the roster with Undo, and opens any
// champion's profile. The search lives only in memory; the page's only writes are the new
// roster row and its removal on Undo. It follows the roster store: owned marks, candidates and
// the intro's count change as soon as a row is saved anywhere.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>

#include <QPointer>
#include <QWidget>

#include "finder/finder_search.hpp"
#include "store/roster_store.hpp"
#include "ui/app_environment.hpp"

class QAbstractButton;
class QLabel;
class QScrollArea;

namespace vq {

class ChampionAddedToast;
class ChampionProfileView;
class FinderAbilitiesSection;
class FinderEffectPicker;
class FinderEmptyResults;
class FinderIntroCard;
class FinderRefinementView;
class FinderResultList;
class SegmentedControl;

class ChampionFinderView : public QWidget {
    Q_OBJECT
public:
    // `env` must outlive the page (the application's environment does).
    explicit ChampionFinderView(const AppEnvironment& env, QWidget* parent = nullptr);
    ~ChampionFinderView() override;

    const FinderSearch& search() const { return search_; }
    // The results shown now.
    const FinderResults& results() const { return results_; }

    // The page's actions, as its controls run them.
    void setScope(FinderScope scope);
    void applyPreset(const FinderPreset& preset);
    void clearSearch();
    // Adds a catalogue champion not yet on the roster, saved at once; then the added notice
    // with Undo. A failed save rolls the store back and shows "Couldn't add champion".
    void addToRoster(const raid::Champion& champion);
    // Removes the roster row that adding the champion made, saved at once.
    void undoAdd(const raid::Champion& champion);
    void openProfile(const raid::Champion& champion);
    void openEffectPicker();
    void openRefinements();

    // The sheets and the notice while they are open or shown, else null.
    ChampionProfileView* profile() const;
    FinderEffectPicker* effectPicker() const;
    FinderRefinementView* refinements() const;
    ChampionAddedToast* addedToast() const { return addedToast_; }

private:
    QWidget* makeToolbar();
    QWidget* makeResultsSection();
    // After every change of the search: its controls and the results anew.
    void searchChanged();
    // After a save anywhere: only what depends on the roster (the intro's count, the owned
    // marks, the results), in place, so that nothing the player holds moves or closes.
    void rosterChanged();
    void readRoster();
    // Searches again; `sameSearch` keeps the cards of champions still listed.
    void showResults(bool sameSearch);

    const AppEnvironment& env_;
    RosterStore* store_;
    RosterStore::Observation observation_;
    FinderSearch search_;
    std::vector<std::shared_ptr<OwnedChampion>> owned_;
    std::set<std::string> ownedIDs_;
    FinderResults results_;

    QAbstractButton* refine_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    FinderIntroCard* intro_ = nullptr;
    SegmentedControl* scopePicker_ = nullptr;
    QWidget* start_ = nullptr;
    FinderAbilitiesSection* abilities_ = nullptr;
    QWidget* resultsSection_ = nullptr;
    QLabel* resultCount_ = nullptr;
    QLabel* resultScope_ = nullptr;
    FinderResultList* list_ = nullptr;
    QWidget* emptyHolder_ = nullptr;
    FinderEmptyResults* empty_ = nullptr;
    std::optional<FinderScope> emptyScope_;
    ChampionAddedToast* addedToast_ = nullptr;
    QPointer<ChampionProfileView> profile_;
    QPointer<FinderEffectPicker> picker_;
    QPointer<FinderRefinementView> refinements_;
};

}  // namespace vq
