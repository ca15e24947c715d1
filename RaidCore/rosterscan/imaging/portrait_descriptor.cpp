#include "rosterscan/imaging/portrait_descriptor.hpp"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace raid::PortraitDescriptor {

namespace {

constexpr int kThumb = 24;           // side of the area-averaged thumbnail of the centre square
constexpr int kColourGrid = 5;       // colour part: 5 × 5 soft blocks of three channels
constexpr int kGradientGrid = 3;     // shape part: 3 × 3 soft cells of 8 directions
constexpr int kDirections = 8;
constexpr int kColourSize = kColourGrid * kColourGrid * 3;
constexpr int kGradientSize = kGradientGrid * kGradientGrid * kDirections;
static_assert(kColourSize + kGradientSize + 1 == kElementCount);

// Calibrated weights (see the header). A part whose energy is under its floor is divided by
// the floor instead, so a flat card stays near zero rather than turning noise into a shape.
constexpr double kScale = 2.5;
constexpr double kColourWeight = 0.55;
constexpr double kGradientWeight = 0.835;   // kColourWeight² + kGradientWeight² ≈ 1
constexpr double kColourFloor = 120.0;
constexpr double kGradientFloor = 1500.0;
constexpr double kChromaWeight = 2.2;
// Soft blocks and cells: Gaussian weights of this many thumbnail pixels' spread around each
// block's centre, so that a picture shifted by part of a block changes the print smoothly.
constexpr double kColourSpread = 2.9;
constexpr double kGradientSpread = 4.8;
// The last element says how much texture the portrait has (1 for any portrait, near 0 for a
// flat card): it moves empty slots further from every reference without moving portraits.
constexpr double kPresenceWeight = 0.8;
constexpr double kTextureLevel = 1.5 * kGradientFloor;
constexpr double kHalfRoot2 = 0.70710678118654752;   // cos 45°

// exp(−d² ÷ 2σ²) for the offsets a block's weights need. std::exp is not bit-identical across
// C libraries, so the weights come from a polynomial.
double gaussianWeight(double d, double spread) {
    // exp(−x) for x ≥ 0 by squaring a 4-term Taylor series of exp(−x ÷ 16): plain arithmetic.
    const double x = d * d / (2 * spread * spread) / 16;
    double e = 1 - x + x * x / 2 - x * x * x / 6;
    if (e < 0) e = 0;
    for (int k = 0; k < 4; ++k) e *= e;
    return e;
}

using DescriptorPlane = std::array<double, kThumb * kThumb>;

// Weighted means of a plane over a grid × grid of soft blocks, into `out` with `stride`. The
// weights are separable: each row is first pooled across for every block column.
template <int grid>
void poolPlane(const DescriptorPlane& plane, double spread, double* out, int stride) {
    std::array<std::array<double, kThumb>, grid> weights{};
    std::array<double, grid> totals{};
    for (int b = 0; b < grid; ++b) {
        const double centre = (b + 0.5) * kThumb / grid - 0.5;
        for (int p = 0; p < kThumb; ++p) totals[b] += weights[b][p] = gaussianWeight(p - centre, spread);
    }
    std::array<std::array<double, grid>, kThumb> across{};   // per row, per block column
    for (int y = 0; y < kThumb; ++y)
        for (int bx = 0; bx < grid; ++bx) {
            double sum = 0;
            for (int x = 0; x < kThumb; ++x) sum += plane[y * kThumb + x] * weights[bx][x];
            across[y][bx] = sum;
        }
    for (int by = 0; by < grid; ++by)
        for (int bx = 0; bx < grid; ++bx) {
            double sum = 0;
            for (int y = 0; y < kThumb; ++y) sum += across[y][bx] * weights[by][y];
            out[(by * grid + bx) * stride] = sum / (totals[by] * totals[bx]);
        }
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

// The square in the middle of the portrait, as the platform's centre crop takes it: the
// art's scale in it follows the card's height whatever the screen's shape.
std::optional<RgbaImage> centreSquare(const RgbaImage& image) {
    const std::int64_t side = image.width < image.height ? image.width : image.height;
    return image.cropped({(image.width - side) / 2, (image.height - side) / 2, side, side});
}

}  // namespace

std::vector<float> describe(const RgbaImage& image) {
    std::vector<float> print(static_cast<std::size_t>(kElementCount), 0.0f);
    if (!image.isValid()) return print;
    const auto square = centreSquare(image);
    const std::optional<RgbaImage> thumb = square ? square->scaled(kThumb, kThumb) : std::nullopt;
    if (!thumb) return print;
    // Opponent channels of the thumbnail, the colour over black where it is transparent.
    DescriptorPlane intensity{}, redGreen{}, yellowBlue{};
    for (int y = 0; y < kThumb; ++y)
        for (int x = 0; x < kThumb; ++x) {
            const std::uint8_t* p = thumb->pixel(x, y);
            const double a = p[3] / 255.0;
            const double r = p[0] * a, g = p[1] * a, b = p[2] * a;
            const int i = y * kThumb + x;
            intensity[i] = (r + g + b) / 3.0;
            redGreen[i] = (r - g) / 2.0 * kChromaWeight;
            yellowBlue[i] = (r + g - 2.0 * b) / 4.0 * kChromaWeight;
        }
    // Colour blocks; the brightness mean comes out so a lighter or darker screen matches.
    std::array<double, kColourSize> colour{};
    poolPlane<kColourGrid>(intensity, kColourSpread, colour.data(), 3);
    poolPlane<kColourGrid>(redGreen, kColourSpread, colour.data() + 1, 3);
    poolPlane<kColourGrid>(yellowBlue, kColourSpread, colour.data() + 2, 3);
    double brightness = 0;
    for (int b = 0; b < kColourGrid * kColourGrid; ++b) brightness += colour[b * 3];
    brightness /= kColourGrid * kColourGrid;
    for (int b = 0; b < kColourGrid * kColourGrid; ++b) colour[b * 3] -= brightness;

    // Gradients of the interior pixels projected on eight directions 45° apart, each
    // projection's positive part kept: a soft orientation histogram without trigonometry.
    std::array<DescriptorPlane, kDirections> directions{};
    for (int y = 1; y < kThumb - 1; ++y)
        for (int x = 1; x < kThumb - 1; ++x) {
            const double gx = intensity[y * kThumb + x + 1] - intensity[y * kThumb + x - 1];
            const double gy = intensity[(y + 1) * kThumb + x] - intensity[(y - 1) * kThumb + x];
            const double d1 = (gx + gy) * kHalfRoot2, d3 = (gy - gx) * kHalfRoot2;
            const double along[kDirections] = {gx, d1, gy, d3, -gx, -d1, -gy, -d3};
            for (int k = 0; k < kDirections; ++k) directions[k][y * kThumb + x] = along[k] > 0 ? along[k] : 0;
        }
    std::array<double, kGradientSize> gradient{};
    for (int k = 0; k < kDirections; ++k) poolPlane<kGradientGrid>(directions[k], kGradientSpread, gradient.data() + k, kDirections);
    // Pooled means are per pixel; the floor and the texture level are for sums over a cell.
    constexpr double kCellArea = static_cast<double>(kThumb * kThumb) / (kGradientGrid * kGradientGrid);
    for (double& g : gradient) g *= kCellArea;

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
