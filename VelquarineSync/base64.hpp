// Standard base64 (RFC 4648 alphabet with "+" and "/"), as every byte field of the sync
// protocol travels. Reading is strict: padding required, no whitespace, no URL alphabet,
// and unused bits zero, so each byte string has exactly one text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "bytes.hpp"

namespace vqsync {

std::string base64Encode(ByteView bytes);

// Nothing when the text is not strict base64. Out is Bytes or SecretBytes.
template <class Out = Bytes>
std::optional<Out> base64Decode(std::string_view text);

}  // namespace vqsync
