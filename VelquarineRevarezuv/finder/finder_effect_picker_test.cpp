#include "finder/finder_effect_picker.hpp"

#include <QAbstractButton>
#include <QLineEdit>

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

}  // namespace finder_effect_picker_test
}  // namespace vq
