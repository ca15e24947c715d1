// A swap is judged by what the lineup loses: its survival plan, its damage reduction, its
// modeled survival and, for a shield team, the shield's timing and evidence. Missing builds
// lower the confidence instead of hiding a loss.
#include "scoring/clan_boss_swap_survival.hpp"

#include <algorithm>
#include <cstdio>

#include "common/hasher.hpp"
#include "scoring/clan_boss_survival.hpp"
#include "scoring/clan_boss_team_assessment.hpp"
#include "teams/reason.hpp"

namespace raid {

namespace {

using Risk = ClanBossSwapSurvival::Risk;

constexpr double kTolerance = 0.000001;

bool falls(double before, double after) { return before > after + kTolerance; }

bool completeEvidence(const ClanBossTeamAssessment& a) {
    return std::all_of(a.members.begin(), a.members.end(), [](const auto& m) { return m.stats.has_value(); });
}

bool hasLabel(const std::vector<Reason>& reasons, ClanBossSurvival::Plan::Kind kind) {
    const std::string_view label = ClanBossSurvival::rawValue(kind);
    return std::any_of(reasons.begin(), reasons.end(), [&](const Reason& r) { return r.label == label; });
}

std::string damageReductionWarning(double before, double after) {
    char text[160];
    std::snprintf(text, sizeof text, "Team damage reduction falls from %.0f%% to %.0f%%. Check survival before using this swap.",
                  before * 100, after * 100);
    return text;
}

}  // namespace

std::optional<ClanBossSwapSurvival> ClanBossSwapSurvival::compare(const std::optional<ClanBossTeamAssessment>& before,
                                                                  const std::optional<ClanBossTeamAssessment>& after,
                                                                  const std::vector<Reason>& reasonsBefore,
                                                                  const std::vector<Reason>& reasonsAfter) {
    if (!before && !after) return std::nullopt;
    ClanBossSwapSurvival result;
    const auto raise = [&](Risk grade) { result.risk = std::max(result.risk, grade); };
    const auto warn = [&](std::string text) { result.warnings.push_back(std::move(text)); };

    if (!(before && after && completeEvidence(*before) && completeEvidence(*after))) {
        result.risk = Risk::missingBuildEvidence;
        warn("Complete build evidence is unavailable for this comparison; survival cannot be fully compared.");
    }

    using Kind = ClanBossSurvival::Plan::Kind;
    const bool rotationBefore = hasLabel(reasonsBefore, Kind::protectedRotation);
    const bool shieldsBefore = hasLabel(reasonsBefore, Kind::growingShields);
    if (rotationBefore && !hasLabel(reasonsAfter, Kind::protectedRotation)) {
        warn("This swap removes the complete Unkillable / Block Damage rotation core. A different survival strategy "
             "needs separate validation.");
        result.risk = Risk::brokenSurvivalCore;
    }
    if (shieldsBefore && !hasLabel(reasonsAfter, Kind::growingShields)) {
        if (after)
            result.risk = Risk::brokenSurvivalCore;
        else
            raise(Risk::missingBuildEvidence);
        warn("This swap removes the complete shield-growth core. A different survival strategy needs separate "
             "validation.");
    }

    if (before) {
        if (after && before->minimumDamageReduction && after->minimumDamageReduction &&
            falls(*before->minimumDamageReduction, *after->minimumDamageReduction)) {
            warn(damageReductionWarning(*before->minimumDamageReduction, *after->minimumDamageReduction));
            raise(Risk::reducedMargin);
        }
        if (after && falls(before->survivalIndex, after->survivalIndex)) {
            warn("The team's modeled survival potential decreases. Extra offensive credit does not establish a better "
                 "battle result.");
            raise(Risk::reducedMargin);
        }
        if (const auto& shield = before->shieldAssessment) {
            if (!after || !after->shieldAssessment) {
                if (!shieldsBefore) {
                    warn("This swap removes the assessed shield-growth core or leaves its build evidence unknown.");
                    if (after)
                        result.risk = Risk::brokenSurvivalCore;
                    else
                        raise(Risk::missingBuildEvidence);
                }
            } else {
                const ClanBossShieldAssessment& next = *after->shieldAssessment;
                if (falls(shield->extensionRatio, next.extensionRatio)) {
                    warn("This swap reduces extension relative to the fastest ally; recheck shield refresh timing.");
                    raise(Risk::reducedMargin);
                }
                if (falls(shield->startupDurability, next.startupDurability)) {
                    warn("This swap lowers the weakest starting HP/DEF durability.");
                    raise(Risk::reducedMargin);
                }
                if (falls(shield->openingShieldPace, next.openingShieldPace)) {
                    warn("This swap delays the opening shield relative to the boss.");
                    raise(Risk::reducedMargin);
                }
                if (shield->sourceStatsComplete && !next.sourceStatsComplete) {
                    warn("The replacement leaves a shield-support build unknown.");
                    raise(Risk::missingBuildEvidence);
                }
            }
        }
    }

    warn("Battle-test this lineup before treating a higher ranking index as an improvement. Actual Auto timing, "
         "targets and fight length remain unverified.");
    return result;
}

std::size_t hashValue(const ClanBossSwapSurvival& s) {
    Hasher h;
    h.addInt(rawValue(s.risk)).addInt(static_cast<std::int64_t>(s.warnings.size()));
    for (const std::string& w : s.warnings) h.addString(w);
    return h.value();
}

}  // namespace raid
