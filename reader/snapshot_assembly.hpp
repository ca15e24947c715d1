// The running game's account as one validated AccountSnapshot: every hero read twice and
// compared, the account's roots, upgrades and storages proven unchanged, each hero's type
// mapped to a catalogue champion by name. All or nothing: any failure ends the attempt.
#pragma once

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <unordered_map>
#include <vector>

#include "account/account_snapshot.hpp"
#include "catalogue/champion.hpp"
#include "reader/reader_context.hpp"

namespace raid::reader {

// Catalogue ids by the key of their champion's name (see nameKey()).
using NameIndex = std::unordered_map<std::string, std::vector<std::string>>;

// A name's key: folded without case and accents, only its letters, marks and digits kept.
std::string nameKey(std::string_view name);
NameIndex nameIndex(const std::vector<Champion>& champions);
// The one champion the present names lead to, or nothing; two or more are
// ReaderError::runtime "ambiguous champion name mapping".
std::optional<std::string> championID(const std::optional<std::string>& localizedName,
                                      const std::optional<std::string>& defaultName, const NameIndex& index);

// "raid:" and the SHA-256 of a fixed prefix and the account's number: the same for every
// capture of one account, and the number itself never leaves the reader.
std::string pseudonymousAccountID(std::uint64_t userId);

// One attempt. Cancellation is tested once per hero of the first pass.
AccountSnapshot buildSnapshot(const ReaderContext& context, const std::stop_token& stop = {});

// buildSnapshot() again at once while it fails with changingAccount, three attempts at most.
AccountSnapshot readAccount(const ReaderContext& context, const std::stop_token& stop = {});

}  // namespace raid::reader
