// The remaining cooldown of each skill of one member, as a small vector sorted by skill id: a
// member has at most ten skills, and every event of a fight copies the table of every member.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace raid::ClanBossRotation {

class SkillCooldowns {
public:
    using value_type = std::pair<std::string, std::int64_t>;
    using iterator = std::vector<value_type>::iterator;
    using const_iterator = std::vector<value_type>::const_iterator;

    SkillCooldowns() = default;
    SkillCooldowns(std::initializer_list<value_type> entries) {
        for (const value_type& e : entries) emplace(e.first, e.second);
    }

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }

    iterator find(std::string_view id) {
        const auto at = lowerBound(id);
        return at != entries_.end() && at->first == id ? at : entries_.end();
    }
    const_iterator find(std::string_view id) const { return const_cast<SkillCooldowns*>(this)->find(id); }

    // Like a map: an absent id is inserted with 0.
    std::int64_t& operator[](std::string_view id) {
        auto at = lowerBound(id);
        if (at == entries_.end() || at->first != id) at = entries_.insert(at, value_type(std::string(id), 0));
        return at->second;
    }
    std::int64_t at(std::string_view id) const {
        const auto it = find(id);
        if (it == end()) throw std::out_of_range("no cooldown for " + std::string(id));
        return it->second;
    }
    // Keeps the present value of an id already held.
    void emplace(std::string id, std::int64_t turns) {
        const auto at = lowerBound(id);
        if (at == entries_.end() || at->first != id) entries_.insert(at, value_type(std::move(id), turns));
    }

    friend bool operator==(const SkillCooldowns&, const SkillCooldowns&) = default;

private:
    iterator lowerBound(std::string_view id) {
        return std::lower_bound(entries_.begin(), entries_.end(), id,
                                [](const value_type& e, std::string_view key) { return e.first < key; });
    }

    std::vector<value_type> entries_;
};

}  // namespace raid::ClanBossRotation
