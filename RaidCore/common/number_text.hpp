// A number typed on a command line, read whole or not at all. Shared by velquarine-tool and the
// developer programs, so that every program of the project takes a number in one way.
#pragma once

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace raid {

// `text` read as a T: in T's own form (no sign on an unsigned type, no fraction or exponent on a
// whole one), nothing before or after it, within T's range, finite for a real number. Nothing
// otherwise: "6x" is no 6, "1e3" no 1, "-1" no unsigned number and a number past the type is
// refused as "abc" is, never brought to the nearest value the type holds.
template <class T>
std::optional<T> numberIn(std::string_view text) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(value)) return std::nullopt;
    return value;
}

// The same within low ... high.
template <class T>
std::optional<T> numberIn(std::string_view text, T low, T high) {
    const auto value = numberIn<T>(text);
    if (value && *value >= low && *value <= high) return value;
    return std::nullopt;
}

}  // namespace raid
