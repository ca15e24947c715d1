// velquarine-tool find: the champion finder and the name search over a catalogue file.
#include <iostream>
#include <optional>
#include <string>

#include "catalogue/champion_dataset.hpp"
#include "catalogue/champion_finder.hpp"
#include "catalogue/champion_search.hpp"
#include "capture_arguments.hpp"
#include "catalogue_file.hpp"
#include "commands.hpp"
#include "plain_text.hpp"

namespace vqtool {

// Reads every option in one pass, then loads the catalogue and prints one id and name per champion
// found. Repeatable filters add to the query's sets; --catalogue, --name, --match and --target
// refuse a second use with a UsageError, which the test expects to exit 2.
int findChampions(const Args& args) {
    std::optional<std::string> catalogue;
    std::optional<std::string> name;
    std::optional<raid::ChampionFinderMatchMode> mode;
    raid::ChampionFinderQuery query;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        // Takes the next argument and advances i so the loop skips it; at the last argument there
        // is none, which is a usage error.
        auto value = [&]() -> const std::string& {
            if (i + 1 == args.size()) throw UsageError{option + " needs a value"};
            return args[++i];
        };
        if (option == "--catalogue") {
            if (catalogue) throw UsageError{"--catalogue given twice"};
            catalogue = value();
        } else if (option == "--name") {
            if (name) throw UsageError{"--name given twice"};
            // textOption refuses a value that is not UTF-8; the test expects "--name takes UTF-8
            // text" and exit 2 for "find --name" with bad bytes.
            name = textOption(option, value());
        } else if (option == "--match") {
            if (mode) throw UsageError{"--match given twice"};
            mode = parseRaw(raid::kChampionFinderMatchModeRaw, option, value());
        } else if (option == "--target") {
            if (query.effectTarget) throw UsageError{"--target given twice"};
            query.effectTarget = parseRaw(raid::kChampionFinderTargetRaw, option, value());
        } else if (option == "--effect") {
            query.effects.insert(parseRaw(raid::kEffectKindRaw, option, value()));
        } else if (option == "--role") {
            query.roles.insert(parseRaw(raid::kRoleRaw, option, value()));
        } else if (option == "--faction") {
            query.factions.insert(parseRaw(raid::kFactionRaw, option, value()));
        } else if (option == "--affinity") {
            query.affinities.insert(parseRaw(raid::kAffinityRaw, option, value()));
        } else if (option == "--rarity") {
            query.rarities.insert(parseRaw(raid::kRarityRaw, option, value()));
        } else if (option == "--tag") {
            query.tags.insert(parseRaw(raid::kChampionTagRaw, option, value()));
        } else {
            throw UsageError{"unknown option " + option};
        }
    }
    // The query keeps its own default match mode unless --match was given.
    if (mode) query.effectMatchMode = *mode;

    const raid::ChampionDataset dataset =
        loadCatalogue(catalogue);

    std::vector<std::pair<std::string, std::string>> lines;
    // Any filter, a --target or an explicit --match counts as a finder request, so "--match all"
    // alone still runs the finder. With "--name Ar" alone only the name search runs; with "--name
    // Ar --role RAW" the name matches go to the finder.
    const bool finderAsked = !query.isEmpty() || query.effectTarget || mode;
    if (name && !finderAsked) {
        for (const raid::Champion* c : raid::ChampionSearch::search(dataset.champions, *name))
            lines.emplace_back(c->id, c->name);
    } else {
        // With a name as well, the finder ranks the champions the name search found.
        std::vector<raid::Champion> named;
        // The matches are copied as Champion values so both branches of the conditional give the
        // finder the same kind of list.
        if (name)
            for (const raid::Champion* c : raid::ChampionSearch::search(dataset.champions, *name)) named.push_back(*c);
        // With neither a name nor any filter, the finder gets every catalogue champion and an
        // empty query.
        for (const raid::ChampionFinderResult& r : raid::ChampionFinder::search(name ? named : dataset.champions, query))
            lines.emplace_back(r.champion->id, r.champion->name);
    }
    // One champion a line: a tab or line break inside a name shows as \t or \n, never splits it.
    for (const auto& [id, displayName] : lines) std::cout << visibleText(id) << '\t' << visibleText(displayName) << '\n';
    // Returns 0 even when nothing matched, and then prints no lines.
    return 0;
}

}  // namespace vqtool
