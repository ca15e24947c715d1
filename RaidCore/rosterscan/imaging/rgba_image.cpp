#include "rosterscan/imaging/rgba_image.hpp"

#include <algorithm>
#include <cmath>

namespace raid {

namespace {

// The pieces of source cells that one output cell covers along one axis: output cell o spans
// [o × src, (o + 1) × src) in units of 1 ÷ dst source pixels, so every weight is an integer
// and the sums are exact.
struct Span {
    std::int64_t first = 0;
    std::vector<std::int64_t> weights;   // per source pixel from `first`, adding up to src
};

std::vector<Span> spans(std::int64_t src, std::int64_t dst) {
    std::vector<Span> result(static_cast<std::size_t>(dst));
    for (std::int64_t o = 0; o < dst; ++o) {
        const std::int64_t from = o * src, to = (o + 1) * src;   // in 1/dst pixel units
        Span& span = result[static_cast<std::size_t>(o)];
        span.first = from / dst;
        for (std::int64_t p = span.first; p * dst < to; ++p) {
            const std::int64_t lo = std::max(from, p * dst), hi = std::min(to, (p + 1) * dst);
            span.weights.push_back(hi - lo);
        }
    }
    return result;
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
    const std::vector<Span> xs = spans(width, newWidth), ys = spans(height, newHeight);
    // Horizontal pass into integer sums (weights in 1/newWidth pixel units), then vertical.
    std::vector<std::int64_t> rows(static_cast<std::size_t>(height * newWidth * 4), 0);
    for (std::int64_t y = 0; y < height; ++y)
        for (std::int64_t o = 0; o < newWidth; ++o) {
            const Span& s = xs[static_cast<std::size_t>(o)];
            std::int64_t* acc = &rows[static_cast<std::size_t>((y * newWidth + o) * 4)];
            for (std::size_t k = 0; k < s.weights.size(); ++k) {
                const std::uint8_t* p = pixel(s.first + static_cast<std::int64_t>(k), y);
                for (int c = 0; c < 4; ++c) acc[c] += s.weights[k] * p[c];
            }
        }
    RgbaImage out = blankImage(newWidth, newHeight);
    const std::int64_t total = width * height;   // sum of all weights of one output pixel
    for (std::int64_t o = 0; o < newHeight; ++o) {
        const Span& s = ys[static_cast<std::size_t>(o)];
        for (std::int64_t x = 0; x < newWidth; ++x) {
            std::int64_t acc[4] = {0, 0, 0, 0};
            for (std::size_t k = 0; k < s.weights.size(); ++k) {
                const std::int64_t* r = &rows[static_cast<std::size_t>(((s.first + static_cast<std::int64_t>(k)) * newWidth + x) * 4)];
                for (int c = 0; c < 4; ++c) acc[c] += s.weights[k] * r[c];
            }
            std::uint8_t* q = out.pixel(x, o);
            for (int c = 0; c < 4; ++c) q[c] = static_cast<std::uint8_t>((acc[c] + total / 2) / total);
        }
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
