// The texts of a champion's profile, worked out from catalogue and roster values without a
// display: the amount format, the leader aura sentence, skill names, summaries and effect
// lines, the synergy sentences, the team lines of a team card's reasons, what the profile shows
// of each synced copy, and the data-error report.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QString>

#include "account/account_champion.hpp"
#include "catalogue/champion.hpp"
#include "store/owned_champion.hpp"
#include "teams/reason.hpp"

namespace vq {

// A whole number as its integer digits (15, -3), anything else as C's "%g" (7.5, 0.25).
QString formattedAmount(double amount);

// "+33% DEF for all allies in every battle", "+80 ACC for Void allies in Dungeons".
QString auraDescription(const raid::Aura& aura);

// "One enemy", "All enemies", "One ally", "All allies", "Self".
QString targetPhrase(raid::SkillTarget target);

// The name without "(Passive)" (any letter case) and " [P]", spaces and tabs trimmed.
QString skillDisplayName(std::string_view name);
// The target phrase, then "Alternate form", then "N hits" from two hits on, joined by " · ".
QString skillSummaryLine(const raid::Skill& skill);
// "Cooldown N turns", the cooldown as assistive technology reads it.
QString cooldownAccessibleText(std::int64_t cooldown);

// "Poison 5% ×2": the effect's name, its amount in percent, its stacks from two on. Cooldown
// reduction and buff extension, whose amounts are turns, read "Buff Extension 1 turn".
QString effectHeadline(const raid::SkillEffect& effect);
// "2 turns · 30% chance · on all allies"; empty when there is nothing to add.
QString effectDetail(const raid::SkillEffect& effect, raid::SkillTarget skillTarget);

// What a synergy trait brings to a team, as the "Works with teammates" section says it.
QString traitSentence(raid::SynergyTrait trait);

// Why a team card picked the champion: the card's content, the champion's name as its reason
// sentences write it, and the reasons of the whole team.
struct ChampionProfileTeamContext {
    std::string contentName;
    std::string memberName;
    std::vector<raid::Reason> reasons;
};

// One grouped reason of the team that names the member: the group's title and the member's lines.
struct ProfileTeamLine {
    QString title;
    std::vector<QString> lines;

    friend bool operator==(const ProfileTeamLine&, const ProfileTeamLine&) = default;
};
// The team's grouped lines, each keeping only the source lines that contain `memberName`
// (case-sensitive); groups left without a line are dropped.
std::vector<ProfileTeamLine> profileTeamLines(const std::vector<raid::Reason>& reasons, std::string_view memberName);

// What the profile shows of one captured copy of the roster row.
struct SyncedCopySectionContent {
    std::int64_t copyIndex = 0;
    QString header;                    // "Synced build · Copy 1"
    bool notPresent = false;           // "Not present in the latest account capture"
    QString rankLevel;                 // "6 / 60"
    QString readiness;                 // "Strong · Manual", "Usable · Auto", "Not rated"
    // The assessment, only when the rating is the synced one ("Auto").
    std::optional<QString> assessmentReasons;   // its reasons joined by " · "
    bool showsEstimateNote = false;
    raid::AccountChampion champion;    // for the progression, stats and gear rows
    std::optional<std::size_t> gearCount;   // "Equipped gear (N)" when the copy carries a gear list
};
// One entry per stored synced copy, in stored order; none when the row has no synced data or
// it does not decode.
std::vector<SyncedCopySectionContent> syncedCopySections(const OwnedChampion& row);

// Everything the profile's list shows beside its fixed sections (header, skills, roster,
// report), each optional part absent when its section is left out.
struct ChampionProfileOutline {
    std::optional<QString> reasonsHeader;   // "In this Hydra team", with team lines
    std::vector<ProfileTeamLine> teamLines;
    std::vector<SyncedCopySectionContent> syncedCopies;
    std::optional<QString> auraSentence;
    std::vector<QString> traitSentences;    // "Works with teammates", catalogue order
    bool onRoster = false;                  // the roster section shows the summary, else "Add to roster"
};
ChampionProfileOutline championProfileOutline(const raid::Champion& champion,
                                              const std::optional<ChampionProfileTeamContext>& teamContext,
                                              const OwnedChampion* row);

inline const QString kSkillsFooter =
    QStringLiteral("Values are for fully booked skills, with every skill upgrade applied.");
inline const QString kReportFooter = QStringLiteral(
    "Champion data is checked against public sources, but mistakes slip through. If a skill, number or effect "
    "looks wrong, tell us and we'll fix it in the next update.");

// "Velquarine data: <name>".
std::string dataErrorReportSubject(const raid::Champion& champion);
// Seven lines: the question, two blank lines, "---", the champion with its id, the catalogue
// version and the program's version and build.
std::string dataErrorReportBody(const raid::Champion& champion, std::string_view datasetVersion,
                                std::string_view appVersion, std::string_view appBuild);
// The support mail link with that subject and body (this program's version); none when no
// link can be formed.
std::optional<std::string> dataErrorReportURL(const raid::Champion& champion, std::string_view datasetVersion);

}  // namespace vq
