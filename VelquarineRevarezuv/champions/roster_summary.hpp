// The few lines at the top of a champion profile's "Your roster" section: how many copies the
// user owns, how each is rated, whether it is preferred, and the contents it is pinned to or
// ruled out of. It follows its roster row: every save or rollback of the store shows at once.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QLocale>
#include <QString>
#include <QWidget>

#include "store/owned_champion.hpp"
#include "store/roster_store.hpp"

class QLabel;

namespace vq {

// "On your roster", or "On your roster ×N" from two copies on.
QString rosterSummaryTitle(std::int64_t copyCount);
// "Build: Strong" for one copy, else "Copy 1: Strong · Copy 2: Usable" (one part per copy).
QString rosterBuildLine(const std::vector<BuildReadiness>& readinessByCopy);
// The contents named in a stored list, in content order, each once, unknown values left out,
// as the locale's "and" list ("Clan Boss, Hydra, and Spider" in English); empty for none.
QString rosterContentNames(const std::vector<std::string>& rawValues, const QLocale& locale = QLocale());

// What the summary says of a row; an empty optional line is not shown.
struct RosterSummaryText {
    QString title;
    QString buildLine;
    QString preferred;     // "Preferred when it fits"
    QString builtAround;   // "Built around in " + the locked contents
    QString unavailable;   // "Not available for " + the ruled-out contents
};
RosterSummaryText rosterSummaryText(const OwnedChampion& record, const QLocale& locale = QLocale());

class RosterSummary : public QWidget {
    Q_OBJECT
public:
    // Observes `store` when given (the row's changes then show at once); `refresh()` re-reads.
    RosterSummary(std::shared_ptr<const OwnedChampion> record, RosterStore* store, QWidget* parent = nullptr);
    void refresh();

private:
    std::shared_ptr<const OwnedChampion> record_;
    RosterStore::Observation observation_;
    QLabel* title_;
    QLabel* build_;
    QLabel* preferred_;
    QLabel* builtAround_;
    QLabel* unavailable_;
};

}  // namespace vq
