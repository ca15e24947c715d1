// One captured copy as the roster keeps it beside an owned champion.
#pragma once

#include <cstdint>

#include "account/account_champion.hpp"

namespace raid {

struct SyncedCopy {
    std::int64_t copyIndex = 0;   // 0-based place among the roster entry's copies
    AccountChampion champion;     // as last captured
    bool isPresent = false;       // whether the latest imported capture held it

    friend bool operator==(const SyncedCopy&, const SyncedCopy&) = default;
};

// From a tree or straight from a parsed document's tape (json::ObjectView takes both).
SyncedCopy decodeSyncedCopy(json::ObjectView object);   // throws json::DecodeError
json::Value encode(const SyncedCopy& copy);

}  // namespace raid
