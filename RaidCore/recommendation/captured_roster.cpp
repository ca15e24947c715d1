/*
 * Builds the engine's champion list from a captured account. rosterOf walks the snapshot's copies
 * in capture order and looks each one up in the catalogue, giving the catalogue champion that
 * copy's id, a numbered name when needed, its captured stats and its Clan Boss build.
 * capturedRoster and researchRoster differ only in which id they use: a per-champion copy number
 * or the captured instance id. catalogueName reverses the naming: it strips a trailing " #n" only
 * when the id ends in "#copy" with the same n.
 */
#include "recommendation/captured_roster.hpp"

#include <map>

#include "account/account_snapshot.hpp"
#include "catalogue/champion_dataset.hpp"
#include "scoring/clan_boss_build_capture.hpp"

namespace raid {

// For example, ("kael", 2) gives "kael#copy2".
std::string copyInstanceID(std::string_view championID, std::int64_t copyNumber) {
    std::string id(championID);
    id += "#copy";
    id += std::to_string(copyNumber);
    return id;
}

std::string_view catalogueName(const Champion& champion) {
    const std::string_view name = champion.name;
    const std::string_view id = champion.id;
    const auto mark = id.rfind("#copy");
    if (mark == std::string_view::npos) return name;
    // The offset of 5 skips the five characters of "#copy", leaving only the copy number.
    const std::string_view number = id.substr(mark + 5);
    // If nothing follows the marker, or a non-digit does, the id is not a copy instance id and the
    // name is kept whole.
    if (number.empty() || number.find_first_not_of("0123456789") != std::string_view::npos) return name;
    const std::string label = " #" + std::string(number);
    // The suffix is stripped only when its number matches the id's number: id "kael#copy2" with
    // name "Kael #2" gives "Kael". A lone copy named "Kael" is returned as it is.
    return name.ends_with(label) ? name.substr(0, name.size() - label.size()) : name;
}

namespace {

std::vector<Champion> rosterOf(const AccountSnapshot& snapshot, const ChampionDataset& catalogue, bool byInstanceID) {
    // The first pass counts the copies of each champion, so the second pass knows whether names
    // need a number.
    std::map<std::string, std::int64_t, std::less<>> copyCounts;
    for (const AccountChampion& copy : snapshot.champions) ++copyCounts[copy.championID];

    const auto byID = catalogue.championsByID();
    std::map<std::string, std::int64_t, std::less<>> numbered;
    std::vector<Champion> roster;
    roster.reserve(snapshot.champions.size());
    for (const AccountChampion& copy : snapshot.champions) {
        const auto found = byID.find(copy.championID);
        if (found == byID.end()) continue;
        // Copy numbers start at 1 and count only catalogue-known copies of the same champion.
        const std::int64_t number = ++numbered[copy.championID];
        Champion champion = found->second;
        champion.id = byInstanceID ? copy.instanceID : copyInstanceID(copy.championID, number);
        if (copyCounts[copy.championID] >= 2) champion.name += " #" + std::to_string(number);
        champion.equippedStats = copy.stats;
        champion.clanBossBuild = makeClanBossBuild(copy);
        roster.push_back(std::move(champion));
    }
    return roster;
}

}  // namespace

std::vector<Champion> capturedRoster(const AccountSnapshot& snapshot, const ChampionDataset& catalogue) {
    return rosterOf(snapshot, catalogue, false);
}

std::vector<Champion> researchRoster(const AccountSnapshot& snapshot, const ChampionDataset& catalogue) {
    return rosterOf(snapshot, catalogue, true);
}

}  // namespace raid
