// The bounds a stored row is read against, shared by the records of the roster store: a row
// outside them is refused whole rather than sizing loops and lists by a damaged value.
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

// What is wrong with a stored list of more than `maxEntries` entries, or with an entry of more
// than `maxEntryBytes`, naming its column; nothing when it is within them.
std::optional<std::string> listDamage(const std::vector<std::string>& list, std::size_t maxEntries,
                                      std::size_t maxEntryBytes, std::string_view column);
// The same for one text or bytes.
std::optional<std::string> textDamage(std::string_view text, std::size_t maxBytes, std::string_view column);
// The same for a date in seconds since 1970: any finite number.
std::optional<std::string> dateDamage(double date, std::string_view column);

}  // namespace vq
