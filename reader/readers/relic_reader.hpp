// The account's relics and relic stones, indexed once per capture attempt and read per hero
// on demand; verifyUnchanged() proves at the end that the storage did not move meanwhile.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "account/account_relic.hpp"
#include "reader/il2cpp/il2cpp_runtime.hpp"

namespace raid::reader {

class RaidRelicReader {
public:
    // Reads the relic storage of the user game data `gameData`.
    RaidRelicReader(IL2CPPRuntime& runtime, std::uint64_t gameData);

    // The hero's relics by instance id text; empty for a hero without relic data.
    std::vector<AccountRelic> relics(std::int64_t heroID);

    // ReaderError::changingAccount when a list, the assignments or their versions moved.
    void verifyUnchanged(std::uint64_t gameData);

    // Id → object of a game list of objects of `expectedClass`, each id at least 1 and unique.
    static std::unordered_map<std::int64_t, std::uint64_t> indexByID(IL2CPPRuntime& runtime, std::uint64_t list,
                                                                     std::string_view expectedClass);

private:
    struct State {
        std::uint64_t source = 0, relicList = 0, stoneList = 0, owners = 0;
        std::int64_t relicVersion = 0, stoneVersion = 0, ownersVersion = 0;
    };
    State readState(std::uint64_t gameData, const State* expected = nullptr);

    IL2CPPRuntime& runtime_;
    State state_;
    std::unordered_map<std::int64_t, std::uint64_t> relics_, stones_, assignments_;
};

}  // namespace raid::reader
