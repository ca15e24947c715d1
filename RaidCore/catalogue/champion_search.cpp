#include "catalogue/champion_search.hpp"

#include <algorithm>
#include <utility>

#include "catalogue/text_folding.hpp"

namespace raid::ChampionSearch {

std::vector<std::string> tokens(std::string_view text) { return searchTokens(text); }

bool isBlankQuery(std::string_view text) { return searchTokens(text).empty(); }

std::vector<const Champion*> search(const std::vector<Champion>& champions, std::string_view text) {
    const std::vector<std::string> queryTokens = searchTokens(text);
    if (queryTokens.empty()) return {};
    std::string query;
    for (const std::string& t : queryTokens) query += t;
    const std::string_view firstToken = queryTokens.front();

    struct Hit {
        int rank;
        const Champion* champion;
    };
    std::vector<Hit> hits;
    for (const Champion& champion : champions) {
        const JoinedTokens name = joinedSearchTokens(champion.name);
        if (name.joined.find(query) == std::string::npos) continue;
        int rank = 3;
        if (name.joined == query) {
            rank = 0;
        } else if (name.joined.starts_with(query)) {
            rank = 1;
        } else if (std::any_of(name.spans.begin(), name.spans.end(), [&](const auto& span) {
                       return std::string_view(name.joined).substr(span.first, span.second - span.first)
                           .starts_with(firstToken);
                   })) {
            rank = 2;
        }
        hits.push_back({rank, &champion});
    }
    // UTF-8 byte order is code point order.
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        if (a.rank != b.rank) return a.rank < b.rank;
        return a.champion->name < b.champion->name;
    });
    std::vector<const Champion*> result;
    result.reserve(hits.size());
    for (const Hit& hit : hits) result.push_back(hit.champion);
    return result;
}

}  // namespace raid::ChampionSearch
