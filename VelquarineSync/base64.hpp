// Every byte field of the sync protocol travels as the program's one strict base64 form.
#pragma once

#include <optional>
#include <string_view>

#include "bytes.hpp"
#include "common/base64.hpp"

namespace vqsync {

using raid::base64Encode;

// Nothing when the text is not strict base64. Out is Bytes or SecretBytes, so a secret is never
// held in storage that is not wiped.
template <class Out = Bytes>
std::optional<Out> base64Decode(std::string_view text) {
    const std::optional<std::size_t> size = raid::base64DecodedSize(text);
    if (!size) return std::nullopt;
    Out bytes(*size);
    if (!raid::base64DecodeInto(text, bytes)) return std::nullopt;
    return bytes;
}

}  // namespace vqsync
