/*
 * Builds team keys by collecting pointers to member ids, sorting them in string order and joining
 * them with "|". Both entry points share sortedAndJoined, so a team held as values or as pointers
 * gives the same key.
 */
#include "teams/team_key.hpp"

#include <algorithm>
#include <cstddef>

namespace raid {

namespace {

std::string sortedAndJoined(std::vector<const std::string*>& ids) {
    std::size_t length = 0;
    // Counts one more character than needed, but that is enough to reserve room for every id and
    // separator.
    for (const std::string* id : ids) length += id->size() + 1;
    // Sorting pointers avoids copying the ids; duplicate ids stay and appear twice.
    std::sort(ids.begin(), ids.end(), [](const std::string* a, const std::string* b) { return *a < *b; });
    std::string key;
    key.reserve(length);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i > 0) key += '|';
        key += *ids[i];
    }
    return key;
}

}  // namespace

std::string teamKey(const std::vector<Champion>& team) {
    std::vector<const std::string*> ids;
    ids.reserve(team.size());
    for (const Champion& c : team) ids.push_back(&c.id);
    return sortedAndJoined(ids);
}

std::string teamKeyOf(std::span<const Champion* const> team) {
    std::vector<const std::string*> ids;
    ids.reserve(team.size());
    for (const Champion* c : team) ids.push_back(&c->id);
    return sortedAndJoined(ids);
}

}  // namespace raid
