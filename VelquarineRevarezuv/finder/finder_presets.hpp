// The finder's welcoming parts as rules: the six preset searches of the start content, how the
// preset grid is cut into rows, and the intro card's sentence about the roster.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include <QColor>
#include <QString>

#include "catalogue/champion_finder.hpp"

namespace vq {

struct FinderPreset {
    QString title;   // also the preset's identity
    QString subtitle;
    std::string_view symbol;
    QColor color;
    std::set<raid::EffectKind> effects;
    std::optional<raid::ChampionFinderTarget> target;
    raid::ChampionFinderMatchMode matchMode = raid::ChampionFinderMatchMode::all;

    // "Speed opener", "Decrease DEF", "Poison damage", "Keep us alive", "Strip buffs", "Crowd
    // control", in display order; made once.
    static const std::vector<FinderPreset>& all();
};

// The presets in grid rows: two a row in list order, one a row at the accessibility text sizes.
std::vector<std::vector<const FinderPreset*>> finderPresetRows(bool accessibilityTextSize);

// The intro card's sentence for the number of fieldable owned copies.
QString finderIntroSubtitle(std::int64_t ownedCount);

}  // namespace vq
