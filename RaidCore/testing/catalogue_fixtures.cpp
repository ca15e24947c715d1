#include "testing/catalogue_fixtures.hpp"

#include "json/json.hpp"
#include "json/json_lists.hpp"

namespace raid::testing {

SkillEffect effect(EffectKind kind, std::optional<SkillTarget> target) {
    SkillEffect e;
    e.type = EffectType::utility;
    e.effect = kind;
    e.target = target;
    return e;
}

Skill skill(std::string name, SkillTarget target, std::vector<SkillEffect> effects) {
    Skill s;
    s.name = std::move(name);
    s.target = target;
    s.effects = std::move(effects);
    return s;
}

Champion champion(std::string id, std::string name, std::vector<Skill> skills) {
    Champion c;
    c.id = std::move(id);
    c.name = std::move(name);
    c.skills = std::move(skills);
    return c;
}

std::vector<Champion> syntheticChampions(int count) {
    static const char* const kFirst[] = {"Frozen", "Stag", "Lady", "Grim", "Iron", "Sable", "Mad", "Elder",
                                         "Storm", "Ash", "Pale", "Bright", "Deep", "Rune", "Wild", "Void"};
    static const char* const kSecond[] = {"Banshee", "Knight", "Warden", "Seer", "Hunter", "Priest", "Golem",
                                          "Reaper", "Maiden", "Sentinel", "Archer", "Witch", "Titan"};
    const auto kinds = kAllEffectKinds;
    std::vector<Champion> champions;
    champions.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const auto n = static_cast<std::size_t>(i);
        std::string name = std::string(kFirst[n % 16]) + ' ' + kSecond[(n / 16) % 13];
        if (i >= 16 * 13) name += ' ' + std::to_string(i / (16 * 13) + 1);
        Champion c = champion("champion_" + std::to_string(i), name);
        c.faction = kAllFactions[n % kAllFactions.size()];
        c.rarity = kAllRarities[(n / 3) % kAllRarities.size()];
        c.affinity = kAllAffinities[(n / 5) % kAllAffinities.size()];
        c.role = kAllRoles[(n / 7) % kAllRoles.size()];
        c.tags = {kAllChampionTags[n % kAllChampionTags.size()]};
        if (i % 4 == 0) c.aura = Aura{.stat = AuraStat::speed, .amount = 19, .area = AuraArea::all};
        for (std::size_t s = 0; s < 4; ++s) {
            const SkillTarget target = s == 2 ? SkillTarget::allyAll : SkillTarget::enemySingle;
            Skill sk = skill(name + " skill " + std::to_string(s + 1), target);
            if (s > 0) sk.cooldown = static_cast<std::int64_t>(3 + s);
            if (s < 2) {
                sk.hits = static_cast<std::int64_t>(1 + s);
                sk.combat = SkillCombatMechanics{.attackCoefficient = 3.5 + static_cast<double>(s),
                                                 .source = "synthetic",
                                                 .checked = "fixture"};
            }
            for (std::size_t e = 0; e < 1 + (n + s) % 4; ++e) {
                SkillEffect ef = effect(kinds[(n * 7 + s * 13 + e * 5) % kinds.size()]);
                ef.chance = 0.5;
                ef.duration = 2;
                ef.amount = 25;
                sk.effects.push_back(ef);
            }
            if (s == 3) sk.name += " [P]";
            c.skills.push_back(std::move(sk));
        }
        champions.push_back(std::move(c));
    }
    return champions;
}

std::string syntheticCatalogueJson(int count) {
    json::Object root;
    root.add("schemaVersion", 1);
    root.add("datasetVersion", "synthetic-" + std::to_string(count));
    root.add("champions", json::encodeEach(syntheticChampions(count)));
    return json::write(root, {.pretty = true});
}

}  // namespace raid::testing
