#include "rosterscan/imaging/rgba_image.hpp"

#include <algorithm>
#include <cmath>

namespace raid {

namespace {

// The pieces of source cells that each output cell covers along one axis: output cell o spans
// [o × src, (o + 1) × src) in units of 1 ÷ dst source pixels, so every weight is an integer
// and the sums are exact (in any order).
struct ScaleSpans {
    std::vector<std::int64_t> first;     // per output cell, its first source pixel
    std::vector<std::size_t> start;      // per output cell, where its weights begin; one more at the end
    std::vector<std::int64_t> weights;   // per source pixel from `first`, adding up to src per cell
};

ScaleSpans scaleSpans(std::int64_t src, std::int64_t dst) {
    ScaleSpans spans;
    for (std::int64_t o = 0; o < dst; ++o) {
        const std::int64_t from = o * src, to = (o + 1) * src;   // in 1/dst pixel units
        spans.first.push_back(from / dst);
        spans.start.push_back(spans.weights.size());
        for (std::int64_t p = from / dst; p * dst < to; ++p)
            spans.weights.push_back(std::min(to, (p + 1) * dst) - std::max(from, p * dst));
    }
    spans.start.push_back(spans.weights.size());
    return spans;
}

}  // namespace

bool RgbaImage::isValid() const {
    if (width < 1 || height < 1) return false;
    if (width > (std::int64_t{1} << 30) / height) return false;
    return pixels.size() == 4 * static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

std::optional<RgbaImage> RgbaImage::cropped(const RosterScanPixelRect& rect) const {
    if (!isValid() || rect.width < 1 || rect.height < 1 || rect.x < 0 || rect.y < 0) return std::nullopt;
    if (rect.x > width - rect.width || rect.y > height - rect.height) return std::nullopt;
    RgbaImage out = blankImage(rect.width, rect.height);
    const auto rowBytes = static_cast<std::size_t>(4 * rect.width);
    for (std::int64_t y = 0; y < rect.height; ++y)
        std::copy_n(pixel(rect.x, rect.y + y), rowBytes, out.pixel(0, y));
    return out;
}

std::optional<RgbaImage> RgbaImage::scaled(std::int64_t newWidth, std::int64_t newHeight) const {
    if (!isValid() || newWidth < 1 || newHeight < 1 || newWidth > (std::int64_t{1} << 15) ||
        newHeight > (std::int64_t{1} << 15))
        return std::nullopt;
    const ScaleSpans xs = scaleSpans(width, newWidth), ys = scaleSpans(height, newHeight);
    // Horizontal pass into integer sums (weights in 1/newWidth pixel units), then vertical.
    std::vector<std::int64_t> rows(static_cast<std::size_t>(height * newWidth * 4), 0);
    for (std::int64_t y = 0; y < height; ++y) {
        std::int64_t* acc = &rows[static_cast<std::size_t>(y * newWidth * 4)];
        for (std::size_t o = 0; o < static_cast<std::size_t>(newWidth); ++o, acc += 4) {
            const std::uint8_t* p = pixel(xs.first[o], y);
            for (std::size_t k = xs.start[o]; k < xs.start[o + 1]; ++k, p += 4) {
                const std::int64_t w = xs.weights[k];
                acc[0] += w * p[0];
                acc[1] += w * p[1];
                acc[2] += w * p[2];
                acc[3] += w * p[3];
            }
        }
    }
    RgbaImage out = blankImage(newWidth, newHeight);
    const std::int64_t total = width * height;   // sum of all weights of one output pixel
    std::vector<std::int64_t> sums(static_cast<std::size_t>(newWidth * 4));
    for (std::size_t o = 0; o < static_cast<std::size_t>(newHeight); ++o) {
        std::fill(sums.begin(), sums.end(), 0);
        for (std::size_t k = ys.start[o]; k < ys.start[o + 1]; ++k) {
            const std::int64_t w = ys.weights[k];
            const std::int64_t* row = &rows[static_cast<std::size_t>((ys.first[o] + static_cast<std::int64_t>(k - ys.start[o])) * newWidth * 4)];
            for (std::size_t i = 0; i < sums.size(); ++i) sums[i] += w * row[i];
        }
        std::uint8_t* q = out.pixel(0, static_cast<std::int64_t>(o));
        for (std::size_t i = 0; i < sums.size(); ++i) q[i] = static_cast<std::uint8_t>((sums[i] + total / 2) / total);
    }
    return out;
}

RgbaImage blankImage(std::int64_t width, std::int64_t height) {
    RgbaImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(4 * static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    return image;
}

}  // namespace raid
