/*
 * Builds the finder's preset searches once and hands them out by reference, splits them into grid
 * rows of pointers into that same list, and picks the intro card's sentence by roster size. The
 * row pointers point into the function-local static vector in all(), so they stay valid for the
 * rest of the program.
 */
#include "finder/finder_presets.hpp"

#include "champions/champion_vocabulary.hpp"

namespace vq {

const std::vector<FinderPreset>& FinderPreset::all() {
    using raid::ChampionFinderMatchMode;
    using raid::ChampionFinderTarget;
    using raid::EffectKind;
    // The platform's standard pink in the dark appearance; the other colours are the effect tints.
    static const QColor pink(255, 55, 95);
    // Built on first call and never rebuilt, which is what keeps the addresses from
    // finderPresetRows valid; each brace fills the struct in member order: title, subtitle,
    // symbol, colour, effects, target, match mode.
    static const std::vector<FinderPreset> presets{
        {QStringLiteral("Speed opener"), QStringLiteral("Start first"), "hare.fill", tintColor(EffectTint::cyan),
         {EffectKind::turnMeterBoost, EffectKind::increaseSpeed}, ChampionFinderTarget::allies, ChampionFinderMatchMode::any},
        {QStringLiteral("Decrease DEF"), QStringLiteral("Hit harder"), "shield.lefthalf.filled", tintColor(EffectTint::red),
         {EffectKind::decreaseDef}, ChampionFinderTarget::enemies, ChampionFinderMatchMode::all},
        {QStringLiteral("Poison damage"), QStringLiteral("Win the long fight"), "drop.fill", tintColor(EffectTint::green),
         {EffectKind::poison, EffectKind::hpBurn}, ChampionFinderTarget::enemies, ChampionFinderMatchMode::any},
        {QStringLiteral("Keep us alive"), QStringLiteral("Heal, cleanse, revive"), "heart.fill", pink,
         {EffectKind::heal, EffectKind::cleanseDebuffs, EffectKind::revive}, ChampionFinderTarget::allies,
         ChampionFinderMatchMode::any},
        {QStringLiteral("Strip buffs"), QStringLiteral("Break defenses"), "wand.and.rays", tintColor(EffectTint::orange),
         {EffectKind::removeBuffs, EffectKind::stealBuffs, EffectKind::blockBuffs}, ChampionFinderTarget::enemies,
         ChampionFinderMatchMode::any},
        {QStringLiteral("Crowd control"), QStringLiteral("Stop their turn"), "snowflake", tintColor(EffectTint::indigo),
         {EffectKind::stun, EffectKind::freeze, EffectKind::sleep, EffectKind::provoke, EffectKind::fear},
         ChampionFinderTarget::enemies, ChampionFinderMatchMode::any},
    };
    return presets;
}

std::vector<std::vector<const FinderPreset*>> finderPresetRows(bool accessibilityTextSize) {
    const std::size_t perRow = accessibilityTextSize ? 1 : 2;
    std::vector<std::vector<const FinderPreset*>> rows;
    for (const FinderPreset& preset : FinderPreset::all()) {
        // A row starts for the first preset and whenever the last row is full: the six presets
        // give three rows of two, or six rows of one at accessibility sizes.
        if (rows.empty() || rows.back().size() == perRow) rows.emplace_back();
        rows.back().push_back(&preset);
    }
    return rows;
}

QString finderIntroSubtitle(std::int64_t ownedCount) {
    // Zero and one get their own wording; from two up the count is written into the text, e.g. 12
    // gives "Search the 12 champions you own, or explore the full collection."
    if (ownedCount == 0) return QStringLiteral("Search any mechanic, then add champions you own.");
    if (ownedCount == 1) return QStringLiteral("Search the champion you own, or explore the full collection.");
    return QStringLiteral("Search the ") + QString::number(ownedCount) +
           QStringLiteral(" champions you own, or explore the full collection.");
}

}  // namespace vq
