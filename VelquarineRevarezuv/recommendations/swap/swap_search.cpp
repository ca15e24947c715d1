/*
 * Turns a SwapRequest into replacement candidates and into the text each candidate row and section
 * shows. searchSwapOptions collects the team's champions and the opponents it can find in the
 * dataset, then passes them with the engine request's roster, content, preferences and bonuses to
 * raid::SwapOption::options. The other functions only build text: swapOptionRowContent fills a row
 * through swapBadge, changeLineLabel and duplicateLineupTitle, and swapCandidatesHeading picks the
 * section's wording. Nothing here keeps state between calls.
 */
#include "recommendations/swap/swap_search.hpp"

#include <algorithm>

#include "recommendations/cards/team_card_text.hpp"
#include "scoring/clan_boss_swap_survival.hpp"

namespace vq {

// Members are collected in the team's order. Each call builds its own CatalogueIndex, so the
// function touches nothing outside the request.
std::vector<raid::SwapOption> searchSwapOptions(const SwapRequest& request) {
    const RecommendationRequest& engineRequest = request.request;
    std::vector<raid::Champion> members;
    for (const raid::TeamMember& member : request.team.members) members.push_back(member.champion);
    std::vector<raid::Champion> opponents;
    // With no dataset the opponent list stays empty and the search runs without opponents. An ID
    // the catalogue does not know is skipped without notice.
    if (request.dataset) {
        const CatalogueIndex catalogue(*request.dataset);
        for (const std::string& id : request.opponentIDs)   // ascending
            if (const raid::Champion* champion = catalogue.find(id)) opponents.push_back(*champion);
    }
    // The swap search never hears of the lineups the player rejected.
    return raid::SwapOption::options(request.member.champion.id, members, engineRequest.roster, engineRequest.content,
                                     request.bossAffinity, engineRequest.preferredIDs, opponents,
                                     engineRequest.investmentBonuses, request.unavailableIDs,
                                     request.preserveSingleCarry, kSwapOptionLimit, engineRequest.engine({}));
}

// The goal matters only when at least one option carries a survival verdict. With one, damage and
// fastClear get the damage-order footer, and every other goal (balanced, for example) gets the
// safer-first footer.
SwapCandidatesHeading swapCandidatesHeading(const std::vector<raid::SwapOption>& options, raid::SelectionGoal goal) {
    const bool comparesSurvival = std::any_of(options.begin(), options.end(),
                                              [](const raid::SwapOption& option) { return option.clanBossSurvival.has_value(); });
    if (!comparesSurvival) return {"Best replacements", "Ranked for this team, with the other members unchanged."};
    if (goal == raid::SelectionGoal::damage || goal == raid::SelectionGoal::fastClear)
        return {"Candidates to test", "Ordered for your damage goal. Survival risks are still shown; test them in game."};
    return {"Candidates to test",
            "Safer options come first, then higher team scores within each risk level. Test any lineup in game before "
            "relying on it."};
}

// A survival verdict wins over isBest, so the first row of a Clan Boss list shows its risk title
// and not "Best fit". A later row with no verdict gets no badge.
std::optional<std::string> swapBadge(const raid::SwapOption& option, bool isBest) {
    if (option.clanBossSurvival) return std::string(raid::title(option.clanBossSurvival->risk));
    if (isBest) return std::string("Best fit");
    return std::nullopt;
}

// Cuts at the first ": " only. "Decrease DEF: more damage from everyone" gives "Decrease DEF", and
// a title with no ": " comes back whole.
std::string changeLineLabel(std::string_view title) {
    const auto colon = title.find(": ");
    return std::string(colon == std::string_view::npos ? title : title.substr(0, colon));
}

// Compares sets, so member order does not matter but the membership must match exactly. The first
// matching entry in otherTeams order wins.
std::optional<std::string> duplicateLineupTitle(const raid::SwapOption& option, const SwapRequest& request) {
    std::set<std::string> ids;
    for (const raid::TeamMember& member : option.team.members) ids.insert(member.champion.id);
    for (const SwapRequest::OtherTeam& other : request.otherTeams)
        if (other.memberIDs == ids) return other.title;
    return std::nullopt;
}

SwapOptionRowContent swapOptionRowContent(const raid::SwapOption& option, const SwapRequest& request, bool isBest) {
    SwapOptionRowContent row;
    const raid::Champion& replacement = option.replacement;
    row.name = replacement.name;
    row.isUnbuilt = request.request.unbuiltInstanceIDs.contains(replacement.id);
    row.badge = swapBadge(option, isBest);
    // roleLine stays empty if the replacement is not among the option's team members.
    for (const raid::TeamMember& member : option.team.members)
        if (member.champion.id == replacement.id) {
            row.roleLine = std::string(roleWord(member.role));
            break;
        }
    if (option.clanBossSurvival) row.survivalWarnings = option.clanBossSurvival->warnings;
    const auto changes = raid::SwapOption::lineChanges(request.team.reasons, option.team.reasons);
    // True only when the swap neither gains nor loses any reason group.
    row.coversSameNeeds = changes.gained.empty() && changes.lost.empty();
    for (const std::string& title : changes.gained) row.adds.push_back("Adds " + changeLineLabel(title));
    for (const std::string& title : changes.lost) row.loses.push_back("Loses " + changeLineLabel(title));
    // A match on "Top pick" gives "Same lineup as your top pick".
    if (auto duplicate = duplicateLineupTitle(option, request)) {
        std::string lower = *duplicate;
        for (char& c : lower)   // ASCII titles, lowered whatever the C locale
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        row.duplicateLine = "Same lineup as your " + lower;
    }
    row.accessibilityHint = "Puts " + replacement.name + " in this slot";
    return row;
}

// For Clan Boss this reads "Leaves <name> out of every Clan Boss team until you bring them back."
std::string swapNotAvailableFooter(const SwapRequest& request) {
    return "Leaves " + request.member.champion.name + " out of every " + std::string(raid::title(request.content)) +
           " team until you bring them back.";
}

}  // namespace vq
