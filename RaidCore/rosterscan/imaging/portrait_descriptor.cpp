#include "rosterscan/imaging/portrait_descriptor.hpp"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace raid::PortraitDescriptor {

namespace {

constexpr int kThumb = 32;          // side of the area-averaged thumbnail
constexpr int kColourBlocks = 8;    // colour part: 8 × 8 blocks of three channels
constexpr int kGradientCells = 4;   // gradient part: 4 × 4 cells of 8 orientations
constexpr int kOrientations = 8;
constexpr int kColourSize = kColourBlocks * kColourBlocks * 3;
constexpr int kGradientSize = kGradientCells * kGradientCells * kOrientations;
static_assert(kColourSize + kGradientSize + 1 == kElementCount);

// Calibrated weights (see the header). A part whose energy is under its floor is divided by
// the floor instead, so a flat card stays near zero rather than turning noise into a shape.
constexpr double kScale = 1.08;
constexpr double kColourWeight = 0.6;
constexpr double kGradientWeight = 0.8;   // kColourWeight² + kGradientWeight² = 1
constexpr double kColourFloor = 100.0;
constexpr double kGradientFloor = 1000.0;
constexpr double kChromaWeight = 1.0;
// The last element says how much texture the portrait has (1 for any portrait, near 0 for a
// flat card): it moves empty slots further from every reference without moving portraits.
constexpr double kPresenceWeight = 0.8;
constexpr double kTextureLevel = 1.5 * kGradientFloor;

constexpr double kTan22_5 = 0.41421356237309503;   // √2 − 1
constexpr double kTan67_5 = 2.4142135623730951;    // √2 + 1

// Direction of (gx, gy) in eight 45° sectors centred on 0°, 45°, …, found by comparisons alone.
int orientation(double gx, double gy) {
    const double ax = std::fabs(gx), ay = std::fabs(gy);
    int octant;   // 0: along x, 1: diagonal, 2: along y, in the first quadrant
    if (ay <= kTan22_5 * ax) octant = 0;
    else if (ay <= kTan67_5 * ax) octant = 1;
    else octant = 2;
    if (octant == 0) return gx >= 0 ? 0 : 4;
    if (octant == 2) return gy >= 0 ? 2 : 6;
    if (gx >= 0) return gy >= 0 ? 1 : 7;
    return gy >= 0 ? 3 : 5;
}

double norm(const double* values, int count) {
    double energy = 0;
    for (int i = 0; i < count; ++i) energy += values[i] * values[i];
    return std::sqrt(energy);
}

void normaliseInto(const double* values, int count, double floor, double weight, float* out) {
    const double n = norm(values, count);
    const double divisor = n > floor ? n : floor;
    for (int i = 0; i < count; ++i) out[i] = static_cast<float>(values[i] / divisor * weight * kScale);
}

}  // namespace

std::vector<float> describe(const RgbaImage& image) {
    std::vector<float> print(static_cast<std::size_t>(kElementCount), 0.0f);
    std::optional<RgbaImage> thumb = image.scaled(kThumb, kThumb);
    if (!thumb) return print;

    // Opponent channels of the thumbnail, the colour over black where it is transparent.
    std::array<double, kThumb * kThumb> intensity{}, redGreen{}, yellowBlue{};
    for (int y = 0; y < kThumb; ++y)
        for (int x = 0; x < kThumb; ++x) {
            const std::uint8_t* p = thumb->pixel(x, y);
            const double a = p[3] / 255.0;
            const double r = p[0] * a, g = p[1] * a, b = p[2] * a;
            const int i = y * kThumb + x;
            intensity[i] = (r + g + b) / 3.0;
            redGreen[i] = (r - g) / 2.0;
            yellowBlue[i] = (r + g - 2.0 * b) / 4.0;
        }

    // Colour blocks; the brightness mean comes out so a lighter or darker screen matches.
    std::array<double, kColourSize> colour{};
    constexpr int side = kThumb / kColourBlocks;
    double brightness = 0;
    for (int by = 0; by < kColourBlocks; ++by)
        for (int bx = 0; bx < kColourBlocks; ++bx) {
            double s0 = 0, s1 = 0, s2 = 0;
            for (int y = by * side; y < (by + 1) * side; ++y)
                for (int x = bx * side; x < (bx + 1) * side; ++x) {
                    s0 += intensity[y * kThumb + x];
                    s1 += redGreen[y * kThumb + x];
                    s2 += yellowBlue[y * kThumb + x];
                }
            const int b = (by * kColourBlocks + bx) * 3;
            colour[b] = s0 / (side * side);
            colour[b + 1] = s1 / (side * side) * kChromaWeight;
            colour[b + 2] = s2 / (side * side) * kChromaWeight;
            brightness += colour[b];
        }
    brightness /= kColourBlocks * kColourBlocks;
    for (int b = 0; b < kColourBlocks * kColourBlocks; ++b) colour[b * 3] -= brightness;

    // Gradient orientations of the interior pixels, weighted by magnitude, per cell.
    std::array<double, kGradientSize> gradient{};
    constexpr int cell = kThumb / kGradientCells;
    for (int y = 1; y < kThumb - 1; ++y)
        for (int x = 1; x < kThumb - 1; ++x) {
            const double gx = intensity[y * kThumb + x + 1] - intensity[y * kThumb + x - 1];
            const double gy = intensity[(y + 1) * kThumb + x] - intensity[(y - 1) * kThumb + x];
            const double magnitude = std::sqrt(gx * gx + gy * gy);
            const int c = (y / cell) * kGradientCells + x / cell;
            gradient[c * kOrientations + orientation(gx, gy)] += magnitude;
        }

    normaliseInto(colour.data(), kColourSize, kColourFloor, kColourWeight, print.data());
    normaliseInto(gradient.data(), kGradientSize, kGradientFloor, kGradientWeight, print.data() + kColourSize);
    const double texture = norm(gradient.data(), kGradientSize) / kTextureLevel;
    print[kColourSize + kGradientSize] = static_cast<float>((texture < 1 ? texture : 1.0) * kPresenceWeight);
    return print;
}

std::vector<std::uint8_t> printBytes(const std::vector<float>& print) {
    std::vector<std::uint8_t> bytes(print.size() * 4);
    for (std::size_t i = 0; i < print.size(); ++i) {
        std::uint32_t bits = std::bit_cast<std::uint32_t>(print[i]);
        for (int k = 0; k < 4; ++k) bytes[i * 4 + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(bits >> (8 * k));
    }
    return bytes;
}

}  // namespace raid::PortraitDescriptor
