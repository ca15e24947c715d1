// Our own print of a champion portrait, taken from the square in the middle of the portrait
// crop (as a platform's centre crop takes it, so that the art's scale follows the card's
// height on every screen shape): soft colour blocks in an opponent colour space with their
// brightness mean removed, and soft cells of gradient directions, each part normalised and the
// two weighted together, and one element for how textured the picture is. Plain IEEE double
// arithmetic in a fixed order (no library transcendental functions), so a print is
// bit-identical on every machine.
//
// Distance scale: two textured portraits lie at Euclidean distance s × √(2 − 2 cos θ) of each
// other, and a flat card far from every reference. s, the weights and the reference prints'
// placements were chosen on game-like pages from calibration seeds (see the reference
// generator's README) so that the fixed thresholds of cell resolution keep their meaning.
#pragma once

#include <cstdint>
#include <vector>

#include "rosterscan/imaging/rgba_image.hpp"

namespace raid::PortraitDescriptor {

// Raised whenever the computation changes; reference prints made at another revision are left
// out of matching.
inline constexpr std::int64_t kRevision = 2;
inline constexpr std::int64_t kElementCount = 148;

// kElementCount floats; an invalid image gives the print of a blank one.
std::vector<float> describe(const RgbaImage& image);

// The print as little-endian single-precision floats packed without gaps.
std::vector<std::uint8_t> printBytes(const std::vector<float>& print);

}  // namespace raid::PortraitDescriptor
