// The walks every read of the account starts from: the application model singleton down to
// the account's hero dictionary, the static hero types, and the localisation texts.
#pragma once

#include <cstdint>
#include <stop_token>
#include <unordered_map>

#include "reader/il2cpp/il2cpp_runtime.hpp"
#include "reader/readers/equipment_reader.hpp"

namespace raid::reader {

// The objects an account is read from, as found at one moment; two reads that differ in any
// field mean the account changed in between.
struct AccountRoots {
    std::uint64_t app = 0;
    std::uint64_t userWrapper = 0;
    std::uint64_t user = 0;
    std::uint64_t gameData = 0;
    std::uint64_t heroData = 0;
    std::uint64_t heroById = 0;
    std::uint64_t userId = 0;  // never 0
    std::int64_t revision = 0;
    std::int64_t heroVersion = 0;

    friend bool operator==(const AccountRoots&, const AccountRoots&) = default;
};

// From the application model class through its singleton parent's "_instance". A zero
// account id, or one the application model disagrees with, is changingAccount.
AccountRoots readUser(IL2CPPRuntime& runtime, const IL2CPPRuntime::Class& appClass);

// Hero type id → hero type object, from the static data of the application model `app`.
std::unordered_map<std::int64_t, std::uint64_t> readStaticData(IL2CPPRuntime& runtime, std::uint64_t app);

// The texts of hero names and set names (and with `includeSkills`, of skills) by key, walked
// node by node through the game's localisation buckets; cancellation is tested at each node.
LocalizedTexts readLocalization(IL2CPPRuntime& runtime, std::uint64_t app, bool includeSkills,
                                const std::stop_token& stop = {});

}  // namespace raid::reader
