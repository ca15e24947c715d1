#include "catalogue/champion_artwork.hpp"

#include <gtest/gtest.h>

#include "json/json.hpp"
#include "testing/catalogue_fixtures.hpp"

namespace raid {
namespace champion_artwork_test {

using testing::champion;
using testing::effect;
using testing::skill;

Skill withChance(Skill s, double chance) {
    for (auto& e : s.effects) e.chance = chance;
    return s;
}

TEST(ChampionArtwork, ThemeChoice) {
    const Skill poisonA1 = skill("Venom", SkillTarget::enemySingle, {effect(EffectKind::poison)});
    const Skill reviveA3 = skill("Rebirth", SkillTarget::allySingle, {effect(EffectKind::revive)});
    const Skill passiveHeal = skill("Blessing [P]", SkillTarget::allyAll, {effect(EffectKind::heal)});
    auto disabled = skill("Off", SkillTarget::enemySingle, {effect(EffectKind::poison)});
    disabled.execution = SkillExecution{.disabled = true};
    auto noOpportunity = skill("Never", SkillTarget::enemySingle, {effect(EffectKind::poison)});
    noOpportunity.execution = SkillExecution{.opportunity = 0.0};
    auto alternate = skill("Other Form", SkillTarget::enemySingle, {effect(EffectKind::poison)});
    alternate.alternateForm = true;
    auto transformation = skill("Shift", SkillTarget::enemySingle, {effect(EffectKind::poison)});
    transformation.kind = SkillKind::transformation;

    const struct {
        const char* name;
        Champion champion;
        std::optional<std::pair<const char*, const char*>> expected;   // key, skill name
    } cases[] = {
        {"passive heal on allies", champion("x", "X", {passiveHeal}), {{"healing", "Blessing [P]"}}},
        {"revive preferred over poison", champion("x", "X", {poisonA1, reviveA3}), {{"revive", "Rebirth"}}},
        {"per-champion choice", champion("frozen_banshee", "B", {reviveA3, poisonA1}), {{"poison", "Venom"}}},
        {"per-champion choice of a copy", champion("frozen_banshee#copy2", "B", {reviveA3, poisonA1}),
         {{"poison", "Venom"}}},
        {"choice without its theme falls back", champion("frozen_banshee", "B", {reviveA3}), {{"revive", "Rebirth"}}},
        {"needs data", [&] { auto c = champion("x", "X", {poisonA1}); c.tags = {ChampionTag::needsData}; return c; }(),
         std::nullopt},
        {"poison on self", champion("x", "X", {skill("S", SkillTarget::selfOnly, {effect(EffectKind::poison)})}),
         std::nullopt},
        {"poison on allies", champion("x", "X", {skill("S", SkillTarget::enemyAll, {effect(EffectKind::poison, SkillTarget::allyAll)})}),
         std::nullopt},
        {"shield on self", champion("x", "X", {skill("S", SkillTarget::selfOnly, {effect(EffectKind::shield)})}),
         std::nullopt},
        {"revive aimed at enemies' side still counts",
         champion("x", "X", {skill("S", SkillTarget::enemySingle, {effect(EffectKind::revive)})}), {{"revive", "S"}}},
        {"chance 0", champion("x", "X", {withChance(poisonA1, 0)}), std::nullopt},
        {"chance 0.1", champion("x", "X", {withChance(poisonA1, 0.1)}), {{"poison", "Venom"}}},
        {"disabled, no opportunity, alternate, transformation",
         champion("x", "X", {disabled, noOpportunity, alternate, transformation}), std::nullopt},
        {"earlier heal keeps the theme",
         champion("x", "X", {skill("First", SkillTarget::allyAll, {effect(EffectKind::heal)}),
                             skill("Second", SkillTarget::allyAll, {effect(EffectKind::continuousHeal)})}),
         {{"healing", "First"}}},
        {"hyphenated key", champion("x", "X", {skill("S", SkillTarget::enemyAll, {effect(EffectKind::weaken)})}),
         {{"armor-break", "S"}}},
        {"no themed effect", champion("x", "X", {skill("S", SkillTarget::enemyAll, {effect(EffectKind::hex)})}),
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto artwork = ChampionArtwork::forChampion(c.champion);
        ASSERT_EQ(artwork.has_value(), c.expected.has_value());
        if (!artwork) continue;
        EXPECT_EQ(artwork->key, c.expected->first);
        EXPECT_EQ(artwork->skillName, c.expected->second);
        EXPECT_EQ(artwork->title, title(*kChampionArtworkThemeRaw.parse(artwork->key)));
    }
}

TEST(ChampionArtwork, ThemeTableCoversThirtyFiveKinds) {
    int themed = 0;
    for (EffectKind kind : kAllEffectKinds) themed += themeForEffectKind(kind).has_value();
    EXPECT_EQ(themed, 35);
    EXPECT_EQ(themeForEffectKind(EffectKind::activateHpBurn), ChampionArtwork::Theme::burn);
    EXPECT_EQ(json::write(encode(ChampionArtwork{"burn", "HP Burn", "Ignite"})),
              R"({"key":"burn","title":"HP Burn","skillName":"Ignite"})");
}

}  // namespace champion_artwork_test
}  // namespace raid
