// Our own print of a champion portrait: a small colour thumbnail in an opponent colour space
// with its brightness mean removed, and a histogram of gradient orientations, each part
// normalised and the two scaled together, and one element for how textured the picture is. Plain IEEE double arithmetic in a fixed order
// (no library transcendental functions), so a print is bit-identical on every machine.
//
// Distance scale: two prints lie at Euclidean distance s × √(2 − 2 cos θ) for textured
// portraits, and a blank card lies at distance √(s² + p²) from every reference (p the weight
// of the texture element). s and the part
// weights were calibrated on pages composed from the champion portraits (see the reference
// generator's README) so that the fixed thresholds of cell resolution keep their meaning.
#pragma once

#include <cstdint>
#include <vector>

#include "rosterscan/imaging/rgba_image.hpp"

namespace raid::PortraitDescriptor {

// Raised whenever the computation changes; reference files made at another revision are refused.
inline constexpr std::int64_t kRevision = 2;
inline constexpr std::int64_t kElementCount = 148;

// kElementCount floats; an invalid image gives the print of a blank one.
std::vector<float> describe(const RgbaImage& image);

// The print as little-endian single-precision floats packed without gaps.
std::vector<std::uint8_t> printBytes(const std::vector<float>& print);

}  // namespace raid::PortraitDescriptor
