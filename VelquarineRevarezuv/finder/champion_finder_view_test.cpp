#include "finder/champion_finder_view.hpp"

#include <algorithm>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include "champions/champion_profile_view.hpp"
#include "champions/refinement_sheet.hpp"
#include "champions/roster_changes.hpp"
#include "champions/roster_toasts.hpp"
#include "finder/finder_abilities_section.hpp"
#include "finder/finder_effect_picker.hpp"
#include "finder/finder_result_card.hpp"
#include "finder/finder_start.hpp"
#include "store/testing/store_fixtures.hpp"
#include "testing/store_environment.hpp"
#include "testing/widget_testing.hpp"
#include "ui/styles.hpp"

namespace vq {
namespace champion_finder_view_test {

using raid::EffectKind;

// The Find page on a real roster.store holding these champions, shown at the window's size.
struct FinderPage {
    testing::StoreEnvironment h;
    std::unique_ptr<ChampionFinderView> page;

    explicit FinderPage(const std::vector<std::string>& roster, RosterStore::Options options = {}) : h(options) {
        for (const std::string& id : roster) h.addRow(id);
        page = std::make_unique<ChampionFinderView>(h.env);
        page->resize(950, 800);
        page->show();
    }
    // The one in view when a replaced one still waits for its deletion.
    template <class T = QWidget>
    T* named(const QString& name) const {
        const auto all = page->findChildren<T*>(name);
        for (T* widget : all)
            if (widget->isVisibleTo(page.get())) return widget;
        return all.isEmpty() ? nullptr : all.front();
    }
    bool shows(const QString& name) const {
        const QWidget* widget = named(name);
        return widget && widget->isVisibleTo(page.get());
    }
    void click(const QString& name) const {
        auto* button = named<QAbstractButton>(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        ASSERT_TRUE(button->isVisibleTo(page.get())) << name.toStdString();
        button->click();
    }
    // Another program saves the roster file; the page's context takes it in as the capture
    // watch does on each pass.
    void saveElsewhere(const std::function<void(RosterStore&)>& change) {
        const auto other = RosterStore::open(h.file);
        change(*other);
        other->save();
        h.store().refresh();
    }
    std::vector<std::string> storedIDs() const {
        std::vector<std::string> ids;
        for (const auto& row : RosterStore::open(h.file)->fetch<OwnedChampion>()) ids.push_back(row->championId);
        return ids;
    }
};

TEST(ChampionFinderView, FromTheStartContentThroughAPresetAndBack) {
    FinderPage f({"geomancer", "lady_mikage", "abbess"});
    EXPECT_TRUE(f.shows(QStringLiteral("finderStartContent")));
    EXPECT_FALSE(f.shows(QStringLiteral("finderAbilitiesSection")));
    EXPECT_FALSE(f.shows(QStringLiteral("finderResults")));
    EXPECT_TRUE(f.named<QAbstractButton>(QStringLiteral("finderScopeOwned"))->isChecked());
    EXPECT_EQ(f.named(QStringLiteral("finderRefine"))->accessibleName(), QStringLiteral("Refine results"));
    EXPECT_EQ(f.named<FinderIntroCard>(QStringLiteral("finderIntroCard"))->subtitle(),
              QStringLiteral("Search the 3 champions you own, or explore the full collection."));

    f.click(QStringLiteral("finderPreset-Speed opener"));
    EXPECT_FALSE(f.shows(QStringLiteral("finderStartContent")));
    EXPECT_TRUE(f.shows(QStringLiteral("finderChip-turn_meter_boost")));
    EXPECT_TRUE(f.shows(QStringLiteral("finderChip-increase_speed")));
    // Two abilities: the match-mode control, set to "Match any"; the target menu on allies.
    EXPECT_TRUE(f.named<QAbstractButton>(QStringLiteral("finderMatchAny"))->isChecked());
    auto* abilities = f.named<FinderAbilitiesSection>(QStringLiteral("finderAbilitiesSection"));
    QToolButton* target = abilities->targetMenu();
    EXPECT_EQ(target->text(), QStringLiteral("Affects allies"));
    EXPECT_EQ(f.named<QLabel>(QStringLiteral("finderResultCount"))->text(), finderResultCountText(f.page->results().size()));
    EXPECT_EQ(f.named<QLabel>(QStringLiteral("finderResultScope"))->text(), QStringLiteral("in your roster"));

    // "Self" from the menu: the label says so and the item carries the checkmark.
    for (QAction* item : target->menu()->actions())
        if (item->text() == QStringLiteral("Self")) item->trigger();
    target = abilities->targetMenu();
    EXPECT_EQ(target->text(), QStringLiteral("Affects self"));
    for (QAction* item : target->menu()->actions())
        EXPECT_EQ(!item->icon().isNull(), item->text() == QStringLiteral("Self")) << item->text().toStdString();

    // Down to one chip the match mode hides but keeps its value; the last chip resets both.
    f.click(QStringLiteral("finderChip-increase_speed"));
    EXPECT_FALSE(f.shows(QStringLiteral("finderMatchMode")));
    EXPECT_EQ(f.page->search().query.effectMatchMode, raid::ChampionFinderMatchMode::any);
    f.click(QStringLiteral("finderChip-turn_meter_boost"));
    EXPECT_EQ(f.page->search().query.effectTarget, std::nullopt);
    EXPECT_EQ(f.page->search().query.effectMatchMode, raid::ChampionFinderMatchMode::all);
    EXPECT_TRUE(f.shows(QStringLiteral("finderStartContent")));
}

TEST(ChampionFinderView, RefinementsAloneSearchTheRosterAndCountOnTheBadge) {
    FinderPage f({"geomancer", "lady_mikage", "abbess", "retired_champion"});
    QCoreApplication::processEvents();   // laid out before the picture is taken
    const QImage bare = f.page->grab().toImage();
    f.click(QStringLiteral("finderRefine"));
    FinderRefinementView* sheet = f.page->refinements();
    ASSERT_NE(sheet, nullptr);
    sheet->row(QStringLiteral("refine-role-attack"))->click();
    sheet->row(QStringLiteral("refine-rarity-epic"))->click();
    sheet->row(QStringLiteral("refine-rarity-legendary"))->click();
    auto* refine = f.named<QAbstractButton>(QStringLiteral("finderRefine"));
    EXPECT_EQ(refine->accessibleName(), QStringLiteral("Refine results, 3 filters active"));
    {
        // The badge sits on the button's top trailing corner, 7 points right of it and 7 above,
        // and leaves the sliders symbol as it was.
        const QImage badged = f.page->grab().toImage();
        const QRect button(refine->mapTo(f.page.get(), QPoint(0, 0)), refine->size());
        QRect icon(QPoint(0, 0), refine->iconSize());
        icon.moveCenter(button.center());
        const QRect symbol = icon.adjusted(3, 4, -3, -4);   // the symbol's strokes inside its frame
        int covered = 0;
        for (int y = symbol.top(); y <= symbol.bottom(); ++y)
            for (int x = symbol.left(); x <= symbol.right(); ++x) covered += bare.pixel(x, y) != badged.pixel(x, y);
        EXPECT_EQ(covered, 0);
        EXPECT_EQ(badged.pixelColor(button.right(), button.top() - 7 + 3).rgb(), style::accentGold().rgb());
        EXPECT_NE(bare.pixelColor(button.right(), button.top() - 7 + 3).rgb(), style::accentGold().rgb());
    }
    // The abilities section offers only "Add abilities"; the roster's two attackers are listed.
    EXPECT_TRUE(f.shows(QStringLiteral("finderAddAbilities")));
    EXPECT_FALSE(f.shows(QStringLiteral("finderTargetMenu")));
    EXPECT_EQ(f.named<QLabel>(QStringLiteral("finderResultCount"))->text(), QStringLiteral("2 champions found"));
    ASSERT_TRUE(testing::waitUntil([&] { return f.shows(QStringLiteral("finderResult-abbess")); }));
    EXPECT_TRUE(f.named(QStringLiteral("finderResult-abbess"))->findChild<QWidget*>(QStringLiteral("finderMatchesRefinements")));
    EXPECT_TRUE(f.shows(QStringLiteral("finderOwned-abbess")));
    sheet->doneButton()->click();

    // "Clear" empties abilities and refinements in one step; the scope stays.
    f.click(QStringLiteral("finderScopeAll"));
    f.click(QStringLiteral("finderClear"));
    EXPECT_TRUE(f.shows(QStringLiteral("finderStartContent")));
    EXPECT_EQ(f.page->search().scope, FinderScope::all);
    EXPECT_EQ(f.named(QStringLiteral("finderRefine"))->accessibleName(), QStringLiteral("Refine results"));
}

TEST(ChampionFinderView, AnEmptyRosterOffersTheWholeCollection) {
    FinderPage f({});
    EXPECT_EQ(f.named<FinderIntroCard>(QStringLiteral("finderIntroCard"))->subtitle(),
              QStringLiteral("Search any mechanic, then add champions you own."));
    f.click(QStringLiteral("finderPreset-Decrease DEF"));
    EXPECT_EQ(f.named<QLabel>(QStringLiteral("finderResultCount"))->text(), QStringLiteral("0 champions found"));
    EXPECT_TRUE(f.shows(QStringLiteral("finderEmptyResults")));
    f.click(QStringLiteral("finderSearchAll"));
    EXPECT_EQ(f.page->search().scope, FinderScope::all);
    EXPECT_TRUE(f.named<QAbstractButton>(QStringLiteral("finderScopeAll"))->isChecked());
    EXPECT_GT(f.page->results().size(), 50u);
    EXPECT_FALSE(f.shows(QStringLiteral("finderEmptyResults")));
}

TEST(ChampionFinderView, AddAndUndoWriteTheStoreFileAndAFailedSaveChangesNothing) {
    FinderPage f({"geomancer"}, {.busyTimeoutMilliseconds = 50});
    f.click(QStringLiteral("finderScopeAll"));
    f.click(QStringLiteral("finderPreset-Decrease DEF"));
    ASSERT_TRUE(testing::waitUntil([&] { return f.shows(QStringLiteral("finderAdd-abbess")); }));

    {
        const auto writer = testing::holdWriteLock(f.h.file);   // another program is writing
        f.click(QStringLiteral("finderAdd-abbess"));
    }
    auto* alert = f.page->findChild<QMessageBox*>(QStringLiteral("rosterSaveAlert"));
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), QStringLiteral("Couldn't add champion"));
    EXPECT_EQ(alert->informativeText().toStdString(), std::string(kStoreBusySentence));
    EXPECT_FALSE(f.page->addedToast()->isShowing());
    EXPECT_EQ(f.storedIDs(), std::vector<std::string>{"geomancer"});
    alert->close();

    ASSERT_TRUE(testing::waitUntil([&] { return f.shows(QStringLiteral("finderAdd-abbess")); }));
    f.click(QStringLiteral("finderAdd-abbess"));
    EXPECT_EQ(f.storedIDs(), (std::vector<std::string>{"geomancer", "abbess"}));
    ASSERT_TRUE(f.page->addedToast()->champion());
    EXPECT_EQ(f.page->addedToast()->champion()->id, "abbess");
    ASSERT_TRUE(testing::waitUntil([&] { return f.shows(QStringLiteral("finderOwned-abbess")); }));
    EXPECT_EQ(f.named<FinderIntroCard>(QStringLiteral("finderIntroCard"))->subtitle(),
              QStringLiteral("Search the 2 champions you own, or explore the full collection."));
    // Adding an owned champion does nothing.
    f.page->addToRoster(*f.h.env.championDataset->champion("abbess"));
    EXPECT_EQ(f.storedIDs().size(), 2u);

    f.page->addedToast()->undoButton()->click();
    EXPECT_EQ(f.storedIDs(), std::vector<std::string>{"geomancer"});
    EXPECT_TRUE(testing::waitUntil([&] { return f.shows(QStringLiteral("finderAdd-abbess")); }));

    // A failed Undo keeps the row and says why, under the same title.
    f.click(QStringLiteral("finderAdd-abbess"));
    {
        const auto writer = testing::holdWriteLock(f.h.file);
        f.page->addedToast()->undoButton()->click();
    }
    EXPECT_EQ(f.storedIDs(), (std::vector<std::string>{"geomancer", "abbess"}));
    const auto alerts = f.page->findChildren<QMessageBox*>(QStringLiteral("rosterSaveAlert"));
    ASSERT_FALSE(alerts.empty());
    EXPECT_EQ(alerts.back()->text(), QStringLiteral("Couldn't add champion"));
}

// Add on a card whose next card is partly hidden: the page stays where it is and the focus on
// the card, now on its Owned mark.
TEST(ChampionFinderView, AddKeepsThePageAndTheFocusOnTheCardAdded) {
    FinderPage f({"geomancer"});
    f.click(QStringLiteral("finderScopeAll"));
    f.click(QStringLiteral("finderPreset-Decrease DEF"));
    f.page->activateWindow();
    ASSERT_TRUE(testing::waitUntil([&] { return f.page->isActiveWindow(); }));
    auto* scroll = f.named<QScrollArea>(QStringLiteral("finderScroll"));
    auto* list = f.named<FinderResultList>(QStringLiteral("finderResultList"));
    ASSERT_TRUE(scroll && list);
    QScrollBar* bar = scroll->verticalScrollBar();
    QWidget* viewport = scroll->viewport();
    const auto topIn = [&](const QWidget* widget) { return widget->mapTo(viewport, QPoint(0, 0)).y(); };

    // The first card with Add whose bottom can sit just above the viewport's: the next card
    // then shows only its first 30 pixels.
    std::string id;
    int value = 0;
    for (const auto& [index, card] : list->madeCards()) {
        if (!card->addButton() || !list->madeCards().count(index + 1)) continue;
        value = bar->value() + topIn(card) + card->height() + 40 - viewport->height();
        if (value < bar->minimum() || value > bar->maximum()) continue;
        id = card->champion().id;
        break;
    }
    ASSERT_FALSE(id.empty());
    bar->setValue(value);   // makes and drops cards
    QCoreApplication::processEvents();
    const QString qid = QString::fromStdString(id);
    auto* card = f.named<FinderResultCard>(QStringLiteral("finderResult-") + qid);
    const auto& made = list->madeCards();
    const auto at = std::find_if(made.begin(), made.end(), [&](const auto& entry) { return entry.second == card; });
    ASSERT_NE(at, made.end());
    ASSERT_TRUE(made.count(at->first + 1));
    const QWidget* next = made.at(at->first + 1);
    ASSERT_LT(topIn(next), viewport->height());
    ASSERT_GT(topIn(next) + next->height(), viewport->height()) << "the next card is partly hidden";

    const int before = bar->value();
    QAbstractButton* add = card->addButton();
    add->setFocus(Qt::MouseFocusReason);   // as the press of a click gives it
    ASSERT_EQ(QApplication::focusWidget(), add);
    add->click();
    ASSERT_TRUE(testing::waitUntil([&] { return f.shows(QStringLiteral("finderOwned-") + qid); }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->value(), before);
    EXPECT_EQ(QApplication::focusWidget(), f.named(QStringLiteral("finderOwned-") + qid));
    EXPECT_EQ(f.named(QStringLiteral("finderResult-") + qid), card) << "the same card, kept";
}

// A control pressed from the keyboard that goes with the search it changed hands the focus to
// the control that carries the search on, never to the window around the page.
TEST(ChampionFinderView, AControlThatGoesWithTheSearchHandsItsFocusOn) {
    FinderPage f({"geomancer", "lady_mikage", "abbess"});
    f.page->activateWindow();
    ASSERT_TRUE(testing::waitUntil([&] { return f.page->isActiveWindow(); }));
    const auto press = [&](const QString& name) {
        auto* button = f.named<QAbstractButton>(name);
        ASSERT_NE(button, nullptr) << name.toStdString();
        button->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), button) << name.toStdString();
        button->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    };
    const auto focusedName = [] {
        const QWidget* focused = QApplication::focusWidget();
        return focused ? focused->objectName().toStdString() : std::string("(none)");
    };
    const std::string firstPreset = "finderPreset-Speed opener";

    press(QString::fromStdString(firstPreset));   // two chips
    EXPECT_EQ(focusedName(), "finderAddAbility") << "the preset";
    press(QStringLiteral("finderChip-increase_speed"));
    EXPECT_EQ(focusedName(), "finderAddAbility") << "a chip of two";
    press(QStringLiteral("finderChip-turn_meter_boost"));
    EXPECT_EQ(focusedName(), firstPreset) << "the last chip";
    press(QStringLiteral("finderPreset-Decrease DEF"));
    press(QStringLiteral("finderClear"));
    EXPECT_EQ(focusedName(), firstPreset) << "Clear";
}

TEST(ChampionFinderView, AResultOpensItsProfileAndThePickerWritesTheSearch) {
    FinderPage f({"geomancer"});
    f.click(QStringLiteral("finderChooseAbilities"));
    FinderEffectPicker* picker = f.page->effectPicker();
    ASSERT_NE(picker, nullptr);
    picker->row(EffectKind::weaken)->click();
    // The page follows behind the open sheet.
    EXPECT_TRUE(f.shows(QStringLiteral("finderChip-weaken")));
    ASSERT_TRUE(testing::waitUntil([&] { return f.shows(QStringLiteral("finderResult-geomancer")); }));
    picker->doneButton()->click();
    EXPECT_TRUE(testing::waitUntil([&] { return f.page->effectPicker() == nullptr; }));

    auto* card = f.named(QStringLiteral("finderResult-geomancer"));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(20, 20), card->mapToGlobal(QPointF(20, 20)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(20, 20), card->mapToGlobal(QPointF(20, 20)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(card, &press);
    QCoreApplication::sendEvent(card, &release);
    ChampionProfileView* profile = f.page->profile();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->champion().id, "geomancer");
    EXPECT_TRUE(profile->isVisible());
    profile->doneButton()->click();
    EXPECT_TRUE(testing::waitUntil([&] { return f.page->profile() == nullptr; }));
}

void mouse(QWidget* widget, QEvent::Type type) {
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

TEST(ChampionFinderView, SavesElsewhereChangeOnlyWhatTheRosterDecidesAndLeaveTheControlsInHand) {
    FinderPage f({});
    f.click(QStringLiteral("finderScopeAll"));
    f.click(QStringLiteral("finderPreset-Poison damage"));
    // The first two results that poison: still found once HP Burn is dropped from the search.
    std::vector<std::string> poisoners;
    for (const auto& result : f.page->results().list())
        for (const auto& match : result.effectMatches)
            if (match.effect == EffectKind::poison && poisoners.size() < 2 &&
                (poisoners.empty() || poisoners.back() != result.champion->id))
                poisoners.push_back(result.champion->id);
    ASSERT_EQ(poisoners.size(), 2u);
    const std::string first = poisoners[0], second = poisoners[1];
    const auto card = [&](const std::string& id) { return f.named(QStringLiteral("finderResult-") + QString::fromStdString(id)); };
    const auto owned = [&](const std::string& id) { return f.shows(QStringLiteral("finderOwned-") + QString::fromStdString(id)); };
    const auto subtitle = [&] { return f.named<FinderIntroCard>(QStringLiteral("finderIntroCard"))->subtitle(); };
    ASSERT_TRUE(testing::waitUntil([&] { return card(first) && card(second); }));

    const QPointer<QWidget> poison = f.named(QStringLiteral("finderChip-poison"));
    const QPointer<QWidget> burn = f.named(QStringLiteral("finderChip-hp_burn"));
    const QPointer<QWidget> mode = f.named(QStringLiteral("finderMatchMode"));
    const QPointer<QToolButton> target = f.named<QToolButton>(QStringLiteral("finderTargetMenu"));
    const QPointer<QWidget> firstCard = card(first), secondCard = card(second);
    ASSERT_TRUE(poison && burn && mode && target);
    const auto controlsStayed = [&] {
        return poison && burn && mode && target && poison->isVisible() && mode->isVisible() && target->isVisible() &&
               f.named(QStringLiteral("finderChip-poison")) == poison && f.named(QStringLiteral("finderMatchMode")) == mode &&
               f.named(QStringLiteral("finderTargetMenu")) == target;
    };

    // A capture lands while the target menu is open: the menu stays open, the first result's
    // card (the same one) now says "Owned" and the intro counts it.
    const QPointer<QMenu> menu = target->menu();
    bool openThroughTheSave = false;
    QTimer::singleShot(0, [&] {
        f.saveElsewhere([&](RosterStore& other) { insertChampionByHand(other, first, 0); });
        testing::waitUntil([&] { return owned(first); }, 2000);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        openThroughTheSave = menu && menu->isVisible();
        if (menu) menu->close();
    });
    target->showMenu();
    EXPECT_TRUE(openThroughTheSave);
    EXPECT_TRUE(owned(first));
    EXPECT_EQ(card(first), firstCard.data());
    EXPECT_EQ(card(second), secondCard.data());
    EXPECT_EQ(subtitle(), QStringLiteral("Search the champion you own, or explore the full collection."));
    EXPECT_TRUE(controlsStayed());

    // A save while a chip has the focus: the focus stays on it.
    f.page->activateWindow();   // back from the menu
    ASSERT_TRUE(testing::waitUntil([&] { return f.page->isActiveWindow(); }));
    poison->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), poison.data());
    f.saveElsewhere([&](RosterStore& other) { insertChampionByHand(other, second, 0); });
    ASSERT_TRUE(testing::waitUntil([&] { return owned(second); }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(QApplication::focusWidget(), poison.data());
    EXPECT_EQ(card(second), secondCard.data());
    EXPECT_TRUE(controlsStayed());

    // A save between the press on a chip and its release: the click still removes the ability.
    mouse(burn, QEvent::MouseButtonPress);
    f.saveElsewhere([&](RosterStore& other) { other.remove(findOwnedChampion(other, first)); });
    ASSERT_TRUE(testing::waitUntil([&] { return !owned(first); }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(controlsStayed());
    mouse(burn, QEvent::MouseButtonRelease);
    EXPECT_EQ(f.page->search().query.effects, std::set<EffectKind>{EffectKind::poison});
    EXPECT_FALSE(f.shows(QStringLiteral("finderMatchMode")));

    // In the roster's scope a save changes the list itself; the cards still listed stay.
    f.click(QStringLiteral("finderScopeOwned"));
    ASSERT_TRUE(testing::waitUntil([&] { return card(second) != nullptr; }));
    const QPointer<QWidget> kept = card(second);
    EXPECT_EQ(f.named<QLabel>(QStringLiteral("finderResultCount"))->text(), QStringLiteral("1 champion found"));
    f.saveElsewhere([&](RosterStore& other) { insertChampionByHand(other, first, 0); });
    EXPECT_EQ(f.named<QLabel>(QStringLiteral("finderResultCount"))->text(), QStringLiteral("2 champions found"));
    EXPECT_TRUE(testing::waitUntil([&] { return owned(first); }));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(card(second), kept.data());

    // A roster search's results hold their own copies of the champions, which go with the list:
    // through another save the kept card still knows its champion, and a click on it opens
    // that champion's profile (the sanitizers report a card left pointing at the old list).
    f.saveElsewhere([&](RosterStore& other) { other.remove(findOwnedChampion(other, first)); });
    ASSERT_EQ(card(second), kept.data());
    EXPECT_EQ(static_cast<FinderResultCard*>(kept.data())->champion().id, second);
    mouse(kept, QEvent::MouseButtonPress);
    mouse(kept, QEvent::MouseButtonRelease);
    ASSERT_NE(f.page->profile(), nullptr);
    EXPECT_EQ(f.page->profile()->champion().id, second);
}

}  // namespace champion_finder_view_test
}  // namespace vq
