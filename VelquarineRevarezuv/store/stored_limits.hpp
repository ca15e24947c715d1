// The bounds a stored row is read against, shared by the records of the roster store, and the
// most bytes each text, list or bytes column is read with. The caps follow from the bounds: a
// column longer than its cap holds more than any row the program writes, so it is never
// loaded (see stored_rows.hpp for what it then reads as).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vq {

// Raw values (contents, ratings).
inline constexpr std::size_t kMaxRawValueBytes = 64;
// Identities and the account link's texts, as long as a capture's texts may be.
inline constexpr std::size_t kMaxIdentityBytes = 256;
// Room in the per-content lists and the lock map for contents a later version may add.
inline constexpr std::size_t kMaxContentEntries = 64;
// The extra ratings rate copies 1 ... 9,999.
inline constexpr std::size_t kMaxExtraReadinessEntries = 9999;
// The largest battle team (Hydra).
inline constexpr std::size_t kMaxTeamMembers = 6;

// The most bytes the JSON writer gives a text of `bytes`: its quotes, and six bytes ("\u001f")
// for each byte at worst.
constexpr std::size_t jsonTextBytes(std::size_t bytes) { return 2 + 6 * bytes; }
// A list of `entries` such texts: brackets, and a comma after each.
constexpr std::size_t jsonListBytes(std::size_t entries, std::size_t entryBytes) {
    return 2 + entries * (jsonTextBytes(entryBytes) + 1);
}
// An object of `entries` members from such keys to 64-bit integers (20 characters at most).
constexpr std::size_t jsonIntegerMapBytes(std::size_t entries, std::size_t keyBytes) {
    return 2 + entries * (jsonTextBytes(keyBytes) + 1 + 20 + 1);
}

// 64 raw values: 24,770 bytes.
inline constexpr std::size_t kMaxContentListBytes = jsonListBytes(kMaxContentEntries, kMaxRawValueBytes);
// 64 raw values to copy indices: 26,114 bytes.
inline constexpr std::size_t kMaxLockMapBytes = jsonIntegerMapBytes(kMaxContentEntries, kMaxRawValueBytes);
// 9,999 raw values: 3,869,615 bytes.
inline constexpr std::size_t kMaxExtraReadinessBytes = jsonListBytes(kMaxExtraReadinessEntries, kMaxRawValueBytes);
// Six catalogue ids: 9,236 bytes.
inline constexpr std::size_t kMaxMemberListBytes = jsonListBytes(kMaxTeamMembers, kMaxIdentityBytes);
// A row's captured copies: 10,000 copies of 10 KiB each, 102,400,000 bytes. A copy as captures
// report it, gear, relics and stat inputs included, takes 5 to 7 KB; the importer refuses to
// store more than this for one champion, so no row the program writes holds more.
inline constexpr std::size_t kMaxSyncedCopyBytes = 10240;
inline constexpr std::size_t kMaxSyncedCopiesBytes = 10000 * kMaxSyncedCopyBytes;
// And within them at most 1,000 JSON values a copy, 10,000,000 in all: a captured copy holds 340
// to 410. Decoding takes memory by the values, not the bytes: 100 MB of "{}," would take over a
// gigabyte, and is refused by this count before any of it is parsed. The importer writes no more.
inline constexpr std::size_t kMaxSyncedCopyValues = 1000;
inline constexpr std::size_t kMaxSyncedCopiesValues = 10000 * kMaxSyncedCopyValues;

// The dates the program writes into the store, in seconds since 1970: from the start of 1970 to
// the last second of the year 9999. The store keeps whatever finite number it is given and reads
// it back as such, but every date it holds comes from a clock or a capture, and a clock set past
// a four-digit year (1e308 seconds, say) names no moment anyone means: such a date would stay in
// every row it made and beat every real one. The clock a command is given is held to these.
inline constexpr double kEarliestStoredDate = 0;
inline constexpr double kLatestStoredDate = 253402300799;   // 9999-12-31T23:59:59Z

// What is wrong with a stored list of more than `maxEntries` entries, or with an entry of more
// than `maxEntryBytes`, naming its column; nothing when it is within them.
std::optional<std::string> listDamage(const std::vector<std::string>& list, std::size_t maxEntries,
                                      std::size_t maxEntryBytes, std::string_view column);
// The same for one text or bytes.
std::optional<std::string> textDamage(std::string_view text, std::size_t maxBytes, std::string_view column);
// The same for a date in seconds since 1970: any finite number.
std::optional<std::string> dateDamage(double date, std::string_view column);

}  // namespace vq
