// The finder's results as cards: one card per matching champion (who it is, whether it is
// owned, which searched abilities its skills provide), the card shown instead when nothing
// matches, and the list that makes cards only while they are in view. The cards change nothing
// themselves; every action is the page's.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QString>
#include <QWidget>

#include "catalogue/champion_finder.hpp"
#include "finder/finder_search.hpp"
#include "ui/lazy_row_column.hpp"

class QAbstractButton;
class QHBoxLayout;

namespace vq {

// The matches without repeats of the same effect on the same skill, first occurrence kept.
std::vector<raid::ChampionFinderEffectMatch> distinctMatches(const std::vector<raid::ChampionFinderEffectMatch>& matches);

// One match line: the effect (its symbol, tint and name) and "· <skill>".
struct FinderMatchLine {
    raid::EffectKind effect = raid::EffectKind::damage;
    QString effectName;
    QString skillText;

    friend bool operator==(const FinderMatchLine&, const FinderMatchLine&) = default;
};

// What a result card says.
struct FinderResultCardContent {
    QString name;
    QString caption;                       // "Rare · Magic · Attack"
    bool showsMatchBox = false;            // some effect matched; else "Matches your refinements"
    std::vector<FinderMatchLine> lines;    // the first three distinct matches
    std::optional<QString> moreSkills;     // "+2 more matching skills. Tap to see them all."
};
FinderResultCardContent finderResultCardContent(const raid::ChampionFinderResult& result);

inline const QString kMatchesYourRefinements = QStringLiteral("Matches your refinements");

// The empty card's title and explanation for the scope, and whether it offers to search
// every champion.
QString finderEmptyTitle(FinderScope scope);
QString finderEmptyExplanation(FinderScope scope);
bool finderEmptyOffersSearchAll(FinderScope scope);

// One result. A click anywhere on the card (or Return or Space while it has the focus) opens
// the profile; "Add" adds the champion, "Owned" marks one already on the roster. Named
// "finderResult-<id>", its button "finderAdd-<id>", its mark "finderOwned-<id>".
class FinderResultCard : public QWidget {
    Q_OBJECT
public:
    FinderResultCard(const raid::ChampionFinderResult& result, bool isOwned, std::function<void()> onAdd,
                     std::function<void()> onOpen, QWidget* parent = nullptr);
    const raid::Champion& champion() const { return *champion_; }
    // The Add button, null on an owned champion's card.
    QAbstractButton* addButton() const { return add_; }
    // Swaps the Add button and the "Owned" mark in place: the rest of the card stays.
    void setOwned(bool isOwned);
    // The same champion's card kept for a new list of results: the champion it refers to may
    // have gone with the old list (a roster search's results hold their own copies).
    void rebind(const raid::ChampionFinderResult& result, bool isOwned);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* makeOwnership();

    const raid::Champion* champion_;
    bool isOwned_;
    QColor outline_;
    QHBoxLayout* header_ = nullptr;
    QWidget* ownership_ = nullptr;   // the Add button or the "Owned" mark
    QAbstractButton* add_ = nullptr;
    std::function<void()> onAdd_;
    std::function<void()> onOpen_;
};

// Shown instead of the list when nothing matches ("finderEmptyResults"), with "Search all
// champions" ("finderSearchAll", roster scope only) and "Clear search" ("finderClearSearch").
class FinderEmptyResults : public QWidget {
    Q_OBJECT
public:
    FinderEmptyResults(FinderScope scope, std::function<void()> onSearchAll, std::function<void()> onClear,
                       QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The result cards, 10 apart, each as wide as the list, made only while in view (LazyRowColumn).
class FinderResultList : public LazyRowColumn {
    Q_OBJECT
public:
    struct Entry {
        const raid::ChampionFinderResult* result = nullptr;
        bool isOwned = false;
    };
    using ChampionAction = std::function<void(const raid::Champion&)>;

    FinderResultList(ChampionAction onAdd, ChampionAction onOpen, QWidget* parent = nullptr);
    // The results must stay alive until the next call. Every card is made anew: for a new search.
    void setEntries(std::vector<Entry> entries);
    // The same search over a changed roster: the cards of champions still listed stay (moved
    // to their new places, their owned marks set); the others go and new ones are made.
    void updateEntries(std::vector<Entry> entries);
    std::size_t entryCount() const { return entries_.size(); }
    // The cards made now, by position in the list.
    const std::map<std::size_t, FinderResultCard*>& madeCards() const { return cards_; }
    // Makes the cards now in view; the list does it by itself as it moves or scrolls.
    void updateCards() { updateRows(); }

protected:
    QWidget* makeRow(std::size_t index) override;
    void rowsPlaced() override;

private:
    // The height of a card of that many match lines (with or without the more-skills line).
    int cardHeight(const Entry& entry);
    std::vector<int> cardHeights();
    // One key per entry: the search it belongs to, the champion and which of its cards.
    std::vector<std::string> entryKeys() const;
    const raid::Champion* listedChampion(const std::string& id) const;

    ChampionAction onAdd_;
    ChampionAction onOpen_;
    std::vector<Entry> entries_;
    std::map<std::size_t, FinderResultCard*> cards_;
    std::map<int, int> shapeHeights_;
    std::uint64_t search_ = 0;
};

}  // namespace vq
