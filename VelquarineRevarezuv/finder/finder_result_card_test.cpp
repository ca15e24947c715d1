/*
 * Checks the Find section's result widgets by driving them with real Qt events and finding their
 * parts by object name. It covers what a card derives from a finder result (deduplicated match
 * lines, at most three shown, and a count of the rest), the owned and add variants of a card and
 * their two callbacks, and where the owned mark sits in the header, measured on a grabbed image.
 * It also covers the empty-results panel's texts and buttons, and the result list's card making
 * inside a scroll area. Renaming any object name in the widget code breaks these lookups.
 */
#include "finder/finder_result_card.hpp"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "champions/champion_tile.hpp"
#include "testing/catalogue_fixtures.hpp"
#include "testing/research_fixtures.hpp"
#include "testing/widget_testing.hpp"
#include "ui/brand_panels.hpp"

namespace vq {
namespace finder_result_card_test {

using raid::EffectKind;

// A left click at `at` inside the widget.
void clickAt(QWidget* widget, QPoint at) {
    // Both positions are passed so that handlers reading either the local or the global position
    // see the same point; the global one is mapped from the widget's own coordinates.
    const QPointF global = widget->mapToGlobal(QPointF(at));
    // The press reports the left button as held, while the release reports no button held, as Qt
    // does after a real release.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers synchronously, so the click's effects are visible as soon as this
    // function returns, and stack-allocated events are enough.
    QCoreApplication::sendEvent(widget, &press);
    QCoreApplication::sendEvent(widget, &release);
}

// Only the effect and the skill name are set; every other field of the match keeps its default
// value.
raid::ChampionFinderEffectMatch matchOf(EffectKind effect, const char* skill) {
    raid::ChampionFinderEffectMatch match;
    match.effect = effect;
    match.skillName = skill;
    return match;
}

// The cases show that lines are deduplicated on the effect and skill pair, that at most three are
// listed, and that the more-skills count is taken over distinct pairs: seven raw matches holding
// five distinct pairs give 5 - 3 = 2, hence "+2 more".
TEST(FinderResultCard, DistinctMatchLinesAndTheMoreSkillsLine) {
    const raid::Champion champion = raid::testing::champion("kestrel", "Kestrel");
    const struct {
        const char* name;
        std::vector<raid::ChampionFinderEffectMatch> matches;
        std::vector<QString> lines;
        const char* more;   // empty: no more-skills line
    } cases[] = {
        {"one skill poisoning twice", {matchOf(EffectKind::poison, "Toxic Bite"), matchOf(EffectKind::poison, "Toxic Bite")},
         {QStringLiteral("Poison \u00B7 Toxic Bite")}, ""},
        {"one effect on two skills", {matchOf(EffectKind::poison, "Toxic Bite"), matchOf(EffectKind::poison, "Venom")},
         {QStringLiteral("Poison \u00B7 Toxic Bite"), QStringLiteral("Poison \u00B7 Venom")}, ""},
        {"two effects on one skill", {matchOf(EffectKind::stun, "Slam"), matchOf(EffectKind::decreaseDef, "Slam")},
         {QStringLiteral("Stun \u00B7 Slam"), QStringLiteral("Decrease DEF \u00B7 Slam")}, ""},
        {"exactly three",
         {matchOf(EffectKind::stun, "A"), matchOf(EffectKind::freeze, "B"), matchOf(EffectKind::sleep, "C")},
         {QStringLiteral("Stun \u00B7 A"), QStringLiteral("Freeze \u00B7 B"), QStringLiteral("Sleep \u00B7 C")}, ""},
        {"four",
         {matchOf(EffectKind::stun, "A"), matchOf(EffectKind::freeze, "B"), matchOf(EffectKind::sleep, "C"),
          matchOf(EffectKind::fear, "D")},
         {QStringLiteral("Stun \u00B7 A"), QStringLiteral("Freeze \u00B7 B"), QStringLiteral("Sleep \u00B7 C")},
         "+1 more matching skills. Tap to see them all."},
        {"seven raw, five distinct: counted on the distinct ones",
         {matchOf(EffectKind::stun, "A"), matchOf(EffectKind::stun, "A"), matchOf(EffectKind::freeze, "B"),
          matchOf(EffectKind::sleep, "C"), matchOf(EffectKind::sleep, "C"), matchOf(EffectKind::fear, "D"),
          matchOf(EffectKind::provoke, "E")},
         {QStringLiteral("Stun \u00B7 A"), QStringLiteral("Freeze \u00B7 B"), QStringLiteral("Sleep \u00B7 C")},
         "+2 more matching skills. Tap to see them all."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The argument is a result built from the champion's address and the case's raw matches.
        const FinderResultCardContent content = finderResultCardContent({&champion, c.matches});
        EXPECT_TRUE(content.showsMatchBox);
        std::vector<QString> lines;
        // Joining the effect name and the skill text with one space must give "Poison · Toxic
        // Bite", so skillText carries the separator as well as the skill name.
        for (const FinderMatchLine& line : content.lines) lines.push_back(line.effectName + QLatin1Char(' ') + line.skillText);
        EXPECT_EQ(lines, c.lines);
        // An absent more-skills line becomes an empty QString, which equals the converted empty
        // `more` of the cases that expect no line.
        EXPECT_EQ(content.moreSkills.value_or(QString()), QString::fromUtf8(c.more));
    }
    // A result with no matches, as FinderResults gives for a search without abilities, hides the
    // match box and lists no lines.
    const FinderResultCardContent refinementsOnly = finderResultCardContent({&champion, {}});
    EXPECT_FALSE(refinementsOnly.showsMatchBox);
    EXPECT_TRUE(refinementsOnly.lines.empty());
}

TEST(FinderResultCard, AnOwnedCardHasNoAddAndEveryCardOpensItsProfile) {
    const raid::Champion& abbess = *raid::testing::shippedCatalogue().champion("abbess");
    const raid::ChampionFinderResult result{&abbess, {matchOf(EffectKind::decreaseDef, "Mass Impalement")}};
    int added = 0, opened = 0;
    // Both cards share the two counters, so the totals below show which card fired which callback.
    FinderResultCard owned(result, true, [&] { ++added; }, [&] { ++opened; });
    FinderResultCard other(result, false, [&] { ++added; }, [&] { ++opened; });
    EXPECT_EQ(owned.addButton(), nullptr);
    // An owned card replaces its add button with a mark named after the champion's id.
    EXPECT_NE(owned.findChild<QWidget*>(QStringLiteral("finderOwned-abbess")), nullptr);
    ASSERT_NE(other.addButton(), nullptr);
    EXPECT_EQ(other.addButton()->objectName(), QStringLiteral("finderAdd-abbess"));
    EXPECT_EQ(other.findChild<QWidget*>(QStringLiteral("finderOwned-abbess")), nullptr);
    // The card is sized to its hint and shown so that the synthetic click lands on laid-out
    // content.
    owned.resize(owned.sizeHint());
    owned.show();
    // A click near the card's bottom edge, away from any button, must open the profile.
    clickAt(&owned, QPoint(owned.width() / 2, owned.height() - 8));
    // Clicking the add button must only add: the counts below show one open, from the owned card,
    // and one add, from the other card.
    other.addButton()->click();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(owned.findChild<QLabel*>(QStringLiteral("finderResultName"))->text(), QStringLiteral("Abbess"));
}

// The rows of `area` (in `image`'s logical points) that hold a pixel far from the colour at
// `area`'s top-left corner: where something is drawn on a plain fill.
std::pair<double, double> inkRows(const QImage& image, QRect area) {
    // A grabbed image is in device pixels, so the logical area is scaled by the image's ratio
    // before sampling.
    const qreal ratio = image.devicePixelRatio();
    const QRect pixels(QPoint(qRound(area.left() * ratio), qRound(area.top() * ratio)), area.size() * ratio);
    // The area's top-left pixel is taken as the fill colour, so the area must begin on plain
    // background.
    const QColor fill = image.pixelColor(pixels.topLeft());
    int first = -1, last = -1;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y)
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            const QColor at = image.pixelColor(x, y);
            // Distance is the sum of the absolute channel differences: a fill of (20,30,40)
            // against a pixel of (60,70,80) gives 40+40+40 = 120, above 90, so that row holds ink.
            if (std::abs(at.red() - fill.red()) + std::abs(at.green() - fill.green()) + std::abs(at.blue() - fill.blue()) > 90) {
                if (first < 0) first = y;
                last = y;
                // One ink pixel is enough to mark the row, so the rest of the row is skipped.
                break;
            }
        }
    // The rows go back to logical points, with the bottom made exclusive by last + 1: ink on
    // device rows 10 to 19 at ratio 2 gives 5.0 to 10.0. With no ink at all, first stays -1 and
    // the top comes out negative.
    return {first / ratio, (last + 1) / ratio};
}

// Fault mended: the mark took the height of the header row, the word centred in it and the
// check mark at its top, above the word and apart from it.
TEST(FinderResultCard, TheOwnedMarkStandsOnItsWordsLineInTheMiddleOfTheHeader) {
    const raid::Champion& abbess = *raid::testing::shippedCatalogue().champion("abbess");
    const raid::ChampionFinderResult result{&abbess, {matchOf(EffectKind::decreaseDef, "Mass Impalement")}};
    // One card is owned from construction and the other becomes owned through setOwned; both must
    // end up with the same layout.
    FinderResultCard madeOwned(result, true, {}, {});
    FinderResultCard becameOwned(result, false, {}, {});
    becameOwned.setOwned(true);
    for (FinderResultCard* card : {&madeOwned, &becameOwned}) {
        SCOPED_TRACE(card == &madeOwned ? "owned from the start" : "owned once added");
        // The height comes from heightForWidth so that the card gets the height it needs at a
        // width of 600.
        card->resize(600, card->heightForWidth(600));
        card->show();
        // Posted layout requests are flushed so the children have their final geometry before the
        // card is grabbed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        auto* mark = card->findChild<SymbolLabel*>(QStringLiteral("finderOwned-abbess"));
        ASSERT_NE(mark, nullptr);
        const QImage picture = card->grab().toImage();
        // A child's rectangle is mapped into card coordinates, which are the coordinates of the
        // grabbed picture.
        const auto at = [&](QWidget* part) { return QRect(part->mapTo(card, QPoint(0, 0)), part->size()); };
        // The round symbol leaves its picture's corners clear.
        const auto [symbolTop, symbolBottom] = inkRows(picture, at(mark->symbolLabel()));
        const auto [wordTop, wordBottom] = inkRows(picture, at(mark->titleLabel()));
        // A negative top means inkRows found nothing drawn in that area.
        ASSERT_GE(symbolTop, 0);
        ASSERT_GE(wordTop, 0);
        // The vertical centres of the drawn symbol and of the drawn word must agree within 2.5
        // points.
        EXPECT_NEAR((symbolTop + symbolBottom) / 2, (wordTop + wordBottom) / 2, 2.5) << "the check mark beside the word";
        const QRect tile = at(card->findChild<ChampionTileView*>());
        EXPECT_NEAR(at(mark).center().y(), tile.center().y(), 2) << "centred in the header as the tile is";
    }
}

// The roster scope offers both a search-all button and a clear button, while the collection scope
// offers only the clear button; each click must reach its own callback.
TEST(FinderEmptyResults, OffersTheWholeCollectionOnlyFromTheRoster) {
    int all = 0, cleared = 0;
    FinderEmptyResults roster(FinderScope::owned, [&] { ++all; }, [&] { ++cleared; });
    FinderEmptyResults collection(FinderScope::all, [&] { ++all; }, [&] { ++cleared; });
    EXPECT_EQ(roster.findChild<QLabel*>(QStringLiteral("finderEmptyTitle"))->text(),
              QStringLiteral("No one in your roster matches yet"));
    EXPECT_EQ(collection.findChild<QLabel*>(QStringLiteral("finderEmptyTitle"))->text(),
              QStringLiteral("No champions match those filters"));
    EXPECT_EQ(collection.findChild<QAbstractButton*>(QStringLiteral("finderSearchAll")), nullptr);
    roster.findChild<QAbstractButton*>(QStringLiteral("finderSearchAll"))->click();
    collection.findChild<QAbstractButton*>(QStringLiteral("finderClearSearch"))->click();
    EXPECT_EQ(all, 1);
    EXPECT_EQ(cleared, 1);
}

// Scrolls up a little when the widget it watches is hidden, as a focus moving on does.
class ScrollWhenHidden : public QObject {
public:
    // The scroll bar is not owned by the filter and must outlive it.
    explicit ScrollWhenHidden(QScrollBar* bar) : bar_(bar) {}
    bool eventFilter(QObject*, QEvent* event) override {
        // A Hide event moves the bar 300 up; a QScrollBar clamps the value to its range, so near
        // the top it simply stops at the minimum.
        if (event->type() == QEvent::Hide) bar_->setValue(bar_->value() - 300);
        // Returning false lets the hide event still reach the watched widget.
        return false;
    }

private:
    QScrollBar* bar_;
};

// The list in a scroll area of a window's height, over 200 catalogue champions.
TEST(FinderResultList, MakesOnlyTheCardsInViewAndPlacesThemWhereTheyBelong) {
    const auto& champions = raid::testing::shippedCatalogue().champions;
    std::vector<raid::ChampionFinderResult> results;
    for (std::size_t i = 0; i < 200; ++i) {
        std::vector<raid::ChampionFinderEffectMatch> matches;
        // Card i gets i % 6 matches taken from the first effect kinds, so match counts cycle from
        // 0 to 5 and card heights vary. This needs at least 200 catalogue champions and at least
        // five effect kinds.
        for (std::size_t m = 0; m < i % 6; ++m) matches.push_back(matchOf(raid::kAllEffectKinds[m], "Skill"));
        results.push_back({&champions[i], matches});
    }
    std::vector<const raid::Champion*> opened;
    QScrollArea scroll;
    // The list sits in a layout on the scroll area's widget, as it would on a page, rather than
    // being the scroll area's widget itself.
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    // The open callback records the champion it is given; the first constructor argument is left
    // empty.
    auto* list = new FinderResultList({}, [&](const raid::Champion& c) { opened.push_back(&c); });
    column->addWidget(list);
    scroll.setWidget(content);
    scroll.setWidgetResizable(true);
    scroll.resize(700, 700);
    std::vector<FinderResultList::Entry> entries;
    // The entries point into `results`, which outlives the list within this test.
    for (const auto& result : results) entries.push_back({&result, false});
    list->setEntries(std::move(entries));
    scroll.show();
    // Cards are made only after the scroll area is shown and events are processed, so the test
    // waits for the first ones.
    ASSERT_TRUE(testing::waitUntil([&] { return !list->madeCards().empty(); }));
    // Fewer than 30 of the 200 cards at a height of 700 shows that only cards near the view are
    // made.
    EXPECT_LT(list->madeCards().size(), 30u);
    // madeCards is ordered by index, so begin and rbegin give the first and last cards that have
    // been made.
    EXPECT_EQ(list->madeCards().begin()->first, 0u);
    // Each card is as tall as it asks, the next one 10 below it.
    for (auto it = list->madeCards().begin(); std::next(it) != list->madeCards().end(); ++it) {
        const QRect card = it->second->geometry();
        EXPECT_EQ(card.height(), it->second->sizeHint().height()) << it->first;
        // A QRect's bottom is inclusive, so bottom() + 1 is the first row below the card, and the
        // next card starts 10 rows after that.
        EXPECT_EQ(std::next(it)->second->geometry().top(), card.bottom() + 1 + 10) << it->first;
    }

    // The checks that follow run without waiting, so moving the scroll bar must update the made
    // cards synchronously.
    scroll.verticalScrollBar()->setValue(scroll.verticalScrollBar()->maximum());
    EXPECT_EQ(list->madeCards().rbegin()->first, 199u);
    // After the scroll, the early cards have been dropped rather than kept.
    EXPECT_GT(list->madeCards().begin()->first, 100u);
    EXPECT_LT(list->madeCards().size(), 30u);
    FinderResultCard* last = list->madeCards().rbegin()->second;
    // The last card ends exactly at the list's bottom, so the list's height must account for all
    // 200 cards.
    EXPECT_EQ(last->geometry().bottom() + 1, list->height());
    // The click lands 6 points above the last card's bottom edge, away from its add button.
    clickAt(last, QPoint(last->width() / 2, last->height() - 6));
    EXPECT_EQ(opened, std::vector<const raid::Champion*>{&champions[199]});

    // New entries (the same champions, now owned). Taking a card away can scroll the list (its
    // button had the focus, which moves on), and no card of the old entries may come back.
    ScrollWhenHidden scroller(scroll.verticalScrollBar());
    // The filter scrolls when the last card is hidden; that card belongs to the old entries and is
    // taken away when the entries are replaced.
    last->installEventFilter(&scroller);
    std::vector<FinderResultList::Entry> owned;
    for (const auto& result : results) owned.push_back({&result, true});
    // The scroll that happens in the middle of the replacement must not bring back any card built
    // from the old, unowned entries.
    list->setEntries(std::move(owned));
    ASSERT_FALSE(list->madeCards().empty());
    // Every card made after the replacement is owned, so none of them has an add button.
    for (const auto& [index, card] : list->madeCards()) EXPECT_EQ(card->addButton(), nullptr) << index;
}

}  // namespace finder_result_card_test
}  // namespace vq
