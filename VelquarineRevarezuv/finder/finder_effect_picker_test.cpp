#include "finder/finder_effect_picker.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include "ui/qt_text.hpp"

namespace vq {
namespace finder_effect_picker_test {

using raid::EffectKind;

// Group title → the names shown under it, for a search text.
std::vector<std::pair<QString, std::vector<QString>>> shownFor(const QString& text) {
    std::vector<std::pair<QString, std::vector<QString>>> shown;
    for (const FinderEffectGroup* group : pickerVisibleGroups(text)) {
        std::vector<QString> names;
        for (const EffectKind kind : pickerVisibleEffects(*group, text)) names.push_back(qtext(displayName(kind)));
        shown.emplace_back(qtext(group->title), names);
    }
    return shown;
}

TEST(FinderEffectPicker, SearchKeepsGroupsWithAMatchingNameInTheirOrder) {
    using Shown = std::vector<std::pair<QString, std::vector<QString>>>;
    const Shown stun{{QStringLiteral("Control"), {QStringLiteral("Stun")}}};
    EXPECT_EQ(shownFor(QStringLiteral("stun")), stun);
    EXPECT_EQ(shownFor(QStringLiteral("STUN")), stun);
    EXPECT_EQ(shownFor(QStringLiteral("increase")),
              (Shown{{QStringLiteral("Team buffs & protection"),
                      {QStringLiteral("Increase ATK"), QStringLiteral("Increase C. RATE"), QStringLiteral("Increase C. DMG"),
                       QStringLiteral("Increase SPD"), QStringLiteral("Increase DEF"), QStringLiteral("Increase ACC"),
                       QStringLiteral("Increase RES")}}}));
    // "Damage Reduction" has no group, so it is never offered.
    EXPECT_EQ(shownFor(QStringLiteral("reduction")),
              (Shown{{QStringLiteral("Debuffs & damage"), {QStringLiteral("Heal Reduction")}},
                     {QStringLiteral("Recovery & utility"),
                      {QStringLiteral("Turn Meter Reduction"), QStringLiteral("Ally Cooldown Reduction")}}}));
    EXPECT_TRUE(shownFor(QStringLiteral("zzz")).empty());
    EXPECT_TRUE(shownFor(QStringLiteral("stun ")).empty());   // used as typed, not trimmed
    std::size_t all = 0;
    for (const auto& [title, names] : shownFor(QString())) all += names.size();
    EXPECT_EQ(all, 51u);
}

TEST(FinderEffectPicker, RowsToggleTheFindersOwnSelectionAtOnce) {
    QWidget finder;
    std::set<EffectKind> selection;
    FinderEffectPicker picker(selection, &finder);
    int changes = 0;
    QObject::connect(&picker, &FinderEffectPicker::selectionChanged, [&] { ++changes; });
    auto* clear = picker.findChild<QAbstractButton*>(QStringLiteral("clearSelectedAbilities"));
    EXPECT_FALSE(clear->isVisibleTo(&picker));
    EXPECT_EQ(picker.searchField()->placeholderText(), QStringLiteral("Search buffs, debuffs, skills"));

    picker.row(EffectKind::hex)->click();
    picker.row(EffectKind::stun)->click();
    picker.row(EffectKind::stun)->click();   // twice: as before
    EXPECT_EQ(selection, std::set<EffectKind>{EffectKind::hex});
    EXPECT_EQ(picker.row(EffectKind::damageReduction), nullptr);   // no group, no row
    EXPECT_TRUE(clear->isVisibleTo(&picker));

    // A chosen kind the search hides stays chosen; clearing still clears it.
    picker.searchField()->setText(QStringLiteral("stun"));
    EXPECT_FALSE(picker.row(EffectKind::hex)->isVisibleTo(&picker));
    EXPECT_TRUE(picker.row(EffectKind::stun)->isVisibleTo(&picker));
    EXPECT_TRUE(clear->isVisibleTo(&picker));
    EXPECT_EQ(selection, std::set<EffectKind>{EffectKind::hex});
    clear->click();
    EXPECT_TRUE(selection.empty());
    EXPECT_FALSE(clear->isVisibleTo(&picker));
    EXPECT_EQ(changes, 4);
}

// The first choice shows "Clear selected abilities" above the rows: a row clicked low in the
// view used to go out of view with the focus, where Space toggled an ability the player could
// not see. It stays wholly in view; clearing hands the focus to the row now in Clear's place.
TEST(FinderEffectPicker, AClickedRowKeepsTheFocusInView) {
    QWidget finder;
    finder.resize(700, 700);
    finder.show();
    std::set<EffectKind> selection;
    FinderEffectPicker picker(selection, &finder);
    picker.resize(500, 600);
    picker.show();
    QApplication::setActiveWindow(&picker);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&picker));
    const auto whollyInView = [](const QWidget* control) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return control->isVisible() && control->visibleRegion().boundingRect() == control->rect();
    };
    QAbstractButton* lowest = nullptr;
    for (QAbstractButton* row : picker.findChildren<QAbstractButton*>())
        if (row->objectName().startsWith(QLatin1String("finderEffect-")) && whollyInView(row)) lowest = row;
    ASSERT_NE(lowest, nullptr);
    QTest::mouseClick(lowest, Qt::LeftButton);
    ASSERT_EQ(selection.size(), 1u);
    EXPECT_EQ(QApplication::focusWidget(), lowest);
    EXPECT_TRUE(whollyInView(lowest));

    auto* clear = picker.findChild<QAbstractButton*>(QStringLiteral("clearSelectedAbilities"));
    auto* bar = picker.findChild<QScrollArea*>()->verticalScrollBar();
    bar->setValue(0);
    ASSERT_TRUE(whollyInView(clear));
    QTest::mouseClick(clear, Qt::LeftButton);
    EXPECT_TRUE(selection.empty());
    const QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(focused->objectName().startsWith(QLatin1String("finderEffect-"))) << focused->objectName().toStdString();
    EXPECT_TRUE(whollyInView(focused));
    EXPECT_EQ(bar->value(), 0);
}

}  // namespace finder_effect_picker_test
}  // namespace vq
