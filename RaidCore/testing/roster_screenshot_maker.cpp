#include "testing/roster_screenshot_maker.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "clanboss/outcome_state.hpp"
#include "rosterscan/roster_grid_template.hpp"
#include "testing/image_files.hpp"

namespace raid::testing {

namespace {

using Colour = std::array<double, 3>;

struct Dice {
    ClanBossOutcome::Random random;
    double between(double lo, double hi) { return lo + (hi - lo) * random.uniform(); }
    int whole(int lo, int hi) { return lo + static_cast<int>(random.next() % static_cast<std::uint64_t>(hi - lo + 1)); }
    bool chance(double p) { return random.uniform() < p; }
};

// The page in linear floating-point RGB, 0 to 255, so that grading and filtering round once.
struct Screen {
    std::int64_t width = 0, height = 0;
    std::vector<float> rgb;

    Screen(std::int64_t w, std::int64_t h) : width(w), height(h), rgb(static_cast<std::size_t>(w * h * 3), 0.0f) {}
    float* at(std::int64_t x, std::int64_t y) { return rgb.data() + 3 * static_cast<std::size_t>(y * width + x); }

    void blend(std::int64_t x, std::int64_t y, const Colour& c, double a) {
        float* p = at(x, y);
        for (int k = 0; k < 3; ++k) p[k] = static_cast<float>(p[k] * (1 - a) + c[static_cast<std::size_t>(k)] * a);
    }

    // Pixel bounds of a box, clipped to the page and to `clip`.
    struct Span {
        std::int64_t x0, x1, y0, y1;
    };
    Span spanOf(double x0, double y0, double x1, double y1, const Span& clip) const {
        return {std::max({std::int64_t{0}, clip.x0, static_cast<std::int64_t>(std::floor(x0))}),
                std::min({width, clip.x1, static_cast<std::int64_t>(std::ceil(x1))}),
                std::max({std::int64_t{0}, clip.y0, static_cast<std::int64_t>(std::floor(y0))}),
                std::min({height, clip.y1, static_cast<std::int64_t>(std::ceil(y1))})};
    }
    Span all() const { return {0, width, 0, height}; }

    // A box with fractional edges, edge pixels covered in part.
    void box(double x0, double y0, double x1, double y1, const Colour& c, double opacity = 1, const Span* clip = nullptr) {
        const Span s = spanOf(x0, y0, x1, y1, clip ? *clip : all());
        for (std::int64_t y = s.y0; y < s.y1; ++y) {
            const double cy = std::clamp(std::min(y1, y + 1.0) - std::max(y0, static_cast<double>(y)), 0.0, 1.0);
            for (std::int64_t x = s.x0; x < s.x1; ++x) {
                const double cx = std::clamp(std::min(x1, x + 1.0) - std::max(x0, static_cast<double>(x)), 0.0, 1.0);
                if (cx * cy > 0) blend(x, y, c, cx * cy * opacity);
            }
        }
    }

    // Any shape given by an inside test, its coverage sampled 4 × 4 per pixel.
    template <class Inside>
    void shape(double x0, double y0, double x1, double y1, const Colour& c, Inside inside, double opacity = 1,
               const Span* clip = nullptr) {
        const Span s = spanOf(x0, y0, x1, y1, clip ? *clip : all());
        for (std::int64_t y = s.y0; y < s.y1; ++y)
            for (std::int64_t x = s.x0; x < s.x1; ++x) {
                int hits = 0;
                for (int j = 0; j < 4; ++j)
                    for (int i = 0; i < 4; ++i) hits += inside(x + (i + 0.5) / 4, y + (j + 0.5) / 4) ? 1 : 0;
                if (hits) blend(x, y, c, hits / 16.0 * opacity);
            }
    }
};

bool inStar(double px, double py, double cx, double cy, double r) {
    // Five points, inner radius 0.45 r; even-odd test against its ten edges.
    std::array<std::array<double, 2>, 10> v{};
    for (int k = 0; k < 10; ++k) {
        const double angle = -std::numbers::pi / 2 + k * std::numbers::pi / 5;
        const double radius = k % 2 == 0 ? r : 0.45 * r;
        v[static_cast<std::size_t>(k)] = {cx + radius * std::cos(angle), cy + radius * std::sin(angle)};
    }
    bool inside = false;
    for (std::size_t i = 0, j = 9; i < 10; j = i++) {
        const auto& a = v[i];
        const auto& b = v[j];
        if ((a[1] > py) != (b[1] > py) && px < (b[0] - a[0]) * (py - a[1]) / (b[1] - a[1]) + a[0]) inside = !inside;
    }
    return inside;
}

// The portrait art drawn into `clip` with its top-left corner at (ax, ay) and the given size,
// sampled bilinearly; shrunk art is sampled several times per pixel, as a mipmapped texture is.
void paintArt(Screen& screen, const RgbaImage& art, double ax, double ay, double aw, double ah, const Screen::Span& clip) {
    const Screen::Span s = screen.spanOf(ax, ay, ax + aw, ay + ah, clip);
    const double sx = static_cast<double>(art.width) / aw, sy = static_cast<double>(art.height) / ah;
    const int n = std::clamp(static_cast<int>(std::ceil(std::max(sx, sy))), 1, 4);
    auto texel = [&](std::int64_t x, std::int64_t y, int c) {
        x = std::clamp<std::int64_t>(x, 0, art.width - 1);
        y = std::clamp<std::int64_t>(y, 0, art.height - 1);
        const std::uint8_t* p = art.pixel(x, y);
        return c < 3 ? p[c] * (p[3] / 255.0) : p[3] / 255.0;
    };
    for (std::int64_t y = s.y0; y < s.y1; ++y)
        for (std::int64_t x = s.x0; x < s.x1; ++x) {
            double sum[4] = {0, 0, 0, 0};
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i) {
                    const double u = (x + (i + 0.5) / n - ax) * sx - 0.5, v = (y + (j + 0.5) / n - ay) * sy - 0.5;
                    const auto u0 = static_cast<std::int64_t>(std::floor(u)), v0 = static_cast<std::int64_t>(std::floor(v));
                    const double fu = u - static_cast<double>(u0), fv = v - static_cast<double>(v0);
                    for (int c = 0; c < 4; ++c)
                        sum[c] += (1 - fv) * ((1 - fu) * texel(u0, v0, c) + fu * texel(u0 + 1, v0, c)) +
                                  fv * ((1 - fu) * texel(u0, v0 + 1, c) + fu * texel(u0 + 1, v0 + 1, c));
                }
            const double samples = n * n;
            const double alpha = sum[3] / samples;
            float* p = screen.at(x, y);
            for (int c = 0; c < 3; ++c) p[c] = static_cast<float>(p[c] * (1 - alpha) + sum[c] / samples);
        }
}

// What one page looks like: drawn once per page, as one device and game version draws it.
struct PageLook {
    double pitchScale, shiftX;
    double sideInset, topInset, cardBottom, border;
    double zoom, cut, driftX;
    double footStart, footDarkness;
    Colour backdropTop, backdropBottom;
    double brightness, contrast, gamma, saturation;
    int filter;   // 0 none, 1 blur, 2 sharpen
    double filterSigma, sharpenAmount;
    int jpegQuality;
};

PageLook drawLook(Dice& dice, const RosterScreenshotOptions& options) {
    PageLook look{};
    look.pitchScale = 1 + dice.between(-0.02, 0.02);
    look.shiftX = dice.between(-0.03, 0.03);
    look.sideInset = dice.between(0.022, 0.032);
    look.topInset = dice.between(0.0, 0.025);
    look.cardBottom = dice.between(0.93, 0.97);
    look.border = dice.between(0.012, 0.02);
    look.zoom = dice.between(1.0, 1.06);
    look.cut = dice.between(0.0, 1.0);
    look.driftX = dice.between(-0.015, 0.015);
    look.footStart = dice.between(0.55, 0.68);
    look.footDarkness = dice.between(0.35, 0.6);
    const double hue = dice.between(0, 1);
    look.backdropTop = {14 + 20 * hue, 16 + 10 * (1 - hue), 28 + 14 * hue};
    look.backdropBottom = {30 + 14 * (1 - hue), 22 + 8 * hue, 40 + 10 * (1 - hue)};
    look.brightness = dice.between(-0.04, 0.04);
    look.contrast = 1 + dice.between(-0.05, 0.05);
    look.gamma = 1 + dice.between(-0.06, 0.06);
    look.saturation = 1 + dice.between(-0.06, 0.06);
    look.filter = dice.whole(0, 2);
    look.filterSigma = dice.between(0.4, 0.8);
    look.sharpenAmount = dice.between(0.2, 0.6);
    look.jpegQuality = options.jpegQuality ? *options.jpegQuality : dice.whole(70, 90);
    return look;
}

void paintBackdrop(Screen& screen, Dice& dice, const PageLook& look, bool wideGrid, double gridRight) {
    const double W = static_cast<double>(screen.width), H = static_cast<double>(screen.height);
    for (std::int64_t y = 0; y < screen.height; ++y) {
        const double t = static_cast<double>(y) / H;
        for (std::int64_t x = 0; x < screen.width; ++x) {
            const double dx = static_cast<double>(x) / W - 0.4, dy = t - 0.5;
            const double vignette = 1 - 0.35 * (dx * dx + dy * dy);
            // A faint diagonal weave, of a period unrelated to the cards.
            const double weave = 3 * std::sin((static_cast<double>(x) + 0.6 * static_cast<double>(y)) * 0.045);
            float* p = screen.at(x, y);
            for (std::size_t c = 0; c < 3; ++c)
                p[c] = static_cast<float>((look.backdropTop[c] * (1 - t) + look.backdropBottom[c] * t) * vignette + weave);
        }
    }
    // The header with its tabs and, on the wide grid, the panel of the chosen champion.
    screen.box(0, 0, W, H * 0.11, {44, 36, 30});
    screen.box(0, H * 0.11 - 2, W, H * 0.11, {150, 120, 70});
    for (int k = 0; k < 6; ++k) {
        const double x0 = W * (0.03 + 0.11 * k);
        screen.box(x0, H * 0.025, x0 + W * 0.09, H * 0.085, {70 + 6.0 * k, 60, 46});
        for (int line = 0; line < 2; ++line)
            screen.box(x0 + W * 0.012, H * (0.04 + 0.022 * line), x0 + W * dice.between(0.04, 0.075), H * (0.05 + 0.022 * line),
                       {200, 185, 150});
    }
    if (wideGrid) {
        const double x0 = gridRight + W * 0.025;
        screen.box(x0, H * 0.14, W * 0.985, H * 0.97, {38, 32, 40});
        screen.box(x0 + W * 0.015, H * 0.18, W * 0.97, H * 0.6, {60, 48, 58});
        for (int k = 0; k < 5; ++k)
            screen.box(x0 + W * 0.02, H * (0.65 + 0.06 * k), x0 + W * dice.between(0.12, 0.22), H * (0.68 + 0.06 * k),
                       {170, 160, 140});
    }
}

Colour rarityColour(int rarity) {
    static constexpr Colour colours[] = {{150, 150, 150}, {70, 170, 80}, {60, 130, 220}, {160, 80, 210}, {230, 170, 50}, {220, 60, 60}};
    return colours[rarity];
}

Colour affinityColour(int affinity) {
    static constexpr Colour colours[] = {{60, 120, 230}, {60, 190, 90}, {220, 60, 50}, {150, 70, 200}};
    return colours[affinity];
}

void paintCard(Screen& screen, Dice& dice, const PageLook& look, const RgbaImage* art, double x0, double y0, double x1,
               double y1, const Screen::Span& viewport) {
    const double b = std::max(1.0, (x1 - x0) * look.border);
    const double ix0 = x0 + b, iy0 = y0 + b, ix1 = x1 - b, iy1 = y1 - b;
    const double iw = ix1 - ix0, ih = iy1 - iy0;
    const Screen::Span inner = screen.spanOf(ix0, iy0, ix1, iy1, viewport);
    // The dark outline around the card and its frame in the rarity's colour, lighter at the top.
    screen.box(x0 - 1, y0 - 1, x1 + 1, y1 + 1, {8, 6, 10}, 0.8, &viewport);
    const Colour frame = art ? rarityColour(dice.whole(0, 5)) : Colour{90, 86, 96};
    screen.box(x0, y0, x1, y1, frame, 1, &viewport);
    screen.box(x0, y0, x1, y0 + b * 0.6, {std::min(255.0, frame[0] + 50), std::min(255.0, frame[1] + 50), std::min(255.0, frame[2] + 50)},
               1, &viewport);
    screen.box(ix0, iy0, ix1, iy1, {28, 26, 34}, 1, &viewport);
    if (!art) {
        // An empty slot: a plain inset panel with a faint plus in the middle.
        screen.box(ix0 + iw * 0.06, iy0 + ih * 0.05, ix1 - iw * 0.06, iy1 - ih * 0.05, {40, 38, 48}, 1, &viewport);
        const double cx = (ix0 + ix1) / 2, cy = (iy0 + iy1) / 2, arm = iw * 0.12, bar = std::max(1.0, iw * 0.025);
        screen.box(cx - arm, cy - bar, cx + arm, cy + bar, {62, 60, 72}, 1, &viewport);
        screen.box(cx - bar, cy - arm, cx + bar, cy + arm, {62, 60, 72}, 1, &viewport);
        return;
    }
    // The art keeps its aspect ratio and fills the card's height at the page's zoom; what
    // overflows is cut, above and below at the page's cut point, sideways about the middle.
    const double zoom = look.zoom * (1 + dice.between(-0.004, 0.004));
    const double ah = ih * zoom, aw = ah * static_cast<double>(art->width) / static_cast<double>(art->height);
    const double ax = ix0 + (iw - aw) / 2 + (look.driftX + dice.between(-0.003, 0.003)) * iw;
    const double ay = iy0 - (ah - ih) * look.cut;
    paintArt(screen, *art, ax, ay, aw, ah, inner);
    // The foot of the art darkens towards the bottom under the marks.
    const double footTop = iy0 + ih * look.footStart;
    for (std::int64_t y = inner.y0; y < inner.y1; ++y) {
        const double t = std::clamp((static_cast<double>(y) + 0.5 - footTop) / (iy1 - footTop), 0.0, 1.0);
        const double keep = 1 - look.footDarkness * t * t * (3 - 2 * t);
        for (std::int64_t x = inner.x0; x < inner.x1; ++x) {
            float* p = screen.at(x, y);
            for (int c = 0; c < 3; ++c) p[c] = static_cast<float>(p[c] * keep);
        }
    }
    // The affinity mark at the bottom left, the stars beside it and the level at the right.
    const double markY = iy1 - ih * 0.1, radius = iw * 0.085;
    const double mx = ix0 + iw * 0.12;
    screen.shape(mx - radius - 1, markY - radius - 1, mx + radius + 1, markY + radius + 1, {225, 215, 190},
                 [&](double px, double py) { return (px - mx) * (px - mx) + (py - markY) * (py - markY) <= radius * radius; }, 1,
                 &viewport);
    const Colour affinity = affinityColour(dice.whole(0, 3));
    const double core = radius * 0.75;
    screen.shape(mx - core, markY - core, mx + core, markY + core, affinity,
                 [&](double px, double py) { return (px - mx) * (px - mx) + (py - markY) * (py - markY) <= core * core; }, 1,
                 &viewport);
    const int stars = dice.whole(1, 6);
    const bool awakened = dice.chance(0.15);
    const Colour starColour = awakened ? Colour{230, 80, 90} : Colour{245, 205, 80};
    const double starRadius = iw * 0.045, starY = iy1 - ih * 0.19;
    for (int s = 0; s < stars; ++s) {
        const double sx = ix0 + iw * 0.1 + s * starRadius * 2.1;
        screen.shape(sx - starRadius, starY - starRadius, sx + starRadius, starY + starRadius, starColour,
                     [&](double px, double py) { return inStar(px, py, sx, starY, starRadius); }, 1, &viewport);
    }
    const double lx0 = ix1 - iw * 0.36, ly0 = iy1 - ih * 0.15, lx1 = ix1 - iw * 0.04, ly1 = iy1 - ih * 0.04;
    screen.box(lx0, ly0, lx1, ly1, {20, 18, 22}, 0.75, &viewport);
    const int digits = dice.whole(1, 2);
    for (int d = 0; d < digits; ++d) {
        const double dx0 = lx0 + (lx1 - lx0) * (0.2 + 0.35 * d), dw = (lx1 - lx0) * 0.22, dh = (ly1 - ly0) * 0.7;
        const double dy0 = ly0 + (ly1 - ly0) * 0.15, stroke = std::max(1.0, dw * 0.22);
        const Colour ink{235, 230, 215};
        // Seven segments, each lit or not.
        const double segments[7][4] = {{0, 0, dw, stroke},          {0, dh / 2 - stroke / 2, dw, dh / 2 + stroke / 2},
                                       {0, dh - stroke, dw, dh},    {0, 0, stroke, dh / 2},
                                       {dw - stroke, 0, dw, dh / 2}, {0, dh / 2, stroke, dh},
                                       {dw - stroke, dh / 2, dw, dh}};
        for (const auto& seg : segments)
            if (dice.chance(0.7)) screen.box(dx0 + seg[0], dy0 + seg[1], dx0 + seg[2], dy0 + seg[3], ink, 1, &viewport);
    }
}

// A separable filter with the kernel given for offsets −r … r.
void filterScreen(Screen& screen, const std::vector<double>& kernel) {
    const auto r = static_cast<std::int64_t>(kernel.size() / 2);
    auto pass = [&](bool horizontal) {
        const std::vector<float> source = screen.rgb;
        for (std::int64_t y = 0; y < screen.height; ++y)
            for (std::int64_t x = 0; x < screen.width; ++x)
                for (int c = 0; c < 3; ++c) {
                    double sum = 0;
                    for (std::int64_t k = -r; k <= r; ++k) {
                        const std::int64_t sx = horizontal ? std::clamp<std::int64_t>(x + k, 0, screen.width - 1) : x;
                        const std::int64_t sy = horizontal ? y : std::clamp<std::int64_t>(y + k, 0, screen.height - 1);
                        sum += kernel[static_cast<std::size_t>(k + r)] * source[3 * static_cast<std::size_t>(sy * screen.width + sx) + static_cast<std::size_t>(c)];
                    }
                    screen.rgb[3 * static_cast<std::size_t>(y * screen.width + x) + static_cast<std::size_t>(c)] = static_cast<float>(sum);
                }
    };
    pass(true);
    pass(false);
}

std::vector<double> gaussian(double sigma) {
    const int r = std::max(1, static_cast<int>(std::ceil(sigma * 2.5)));
    std::vector<double> kernel;
    double total = 0;
    for (int k = -r; k <= r; ++k) total += kernel.emplace_back(std::exp(-k * k / (2 * sigma * sigma)));
    for (double& w : kernel) w /= total;
    return kernel;
}

void finishScreen(Screen& screen, Dice& dice, const PageLook& look) {
    if (look.filter == 1) {
        filterScreen(screen, gaussian(look.filterSigma));
    } else if (look.filter == 2) {
        // Unsharp mask: the picture plus a share of its difference from a blurred copy.
        const std::vector<float> original = screen.rgb;
        filterScreen(screen, gaussian(0.9));
        for (std::size_t i = 0; i < original.size(); ++i)
            screen.rgb[i] = static_cast<float>(original[i] + look.sharpenAmount * (original[i] - screen.rgb[i]));
    }
    // Colour grading: saturation about the luma, then contrast about the middle, brightness and gamma.
    for (std::size_t i = 0; i < screen.rgb.size(); i += 3) {
        float* p = &screen.rgb[i];
        const double luma = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
        for (int c = 0; c < 3; ++c) {
            double v = (luma + (p[c] - luma) * look.saturation) / 255.0;
            v = (v - 0.5) * look.contrast + 0.5 + look.brightness;
            v = std::pow(std::clamp(v, 0.0, 1.0), look.gamma);
            p[c] = static_cast<float>(v * 255.0);
        }
    }
    for (float& v : screen.rgb) v += static_cast<float>(dice.between(-2, 2));
}

RgbaImage toPicture(const Screen& screen) {
    RgbaImage picture = blankImage(screen.width, screen.height);
    for (std::size_t i = 0, o = 0; i < screen.rgb.size(); i += 3, o += 4) {
        for (int c = 0; c < 3; ++c)
            picture.pixels[o + static_cast<std::size_t>(c)] =
                static_cast<std::uint8_t>(std::clamp(std::lround(screen.rgb[i + static_cast<std::size_t>(c)]), 0L, 255L));
        picture.pixels[o + 3] = 255;
    }
    return picture;
}

}  // namespace

std::vector<std::uint8_t> RosterScreenshot::file() const { return encodeImage(picture, jpegQuality); }

const DrawnRosterCard* RosterScreenshot::cardAt(double cx, double cy) const {
    const DrawnRosterCard* best = nullptr;
    double bestDistance = 0;
    for (const DrawnRosterCard& card : cards) {
        const double dx = (card.x + card.width / 2 - cx) / pitchX, dy = (card.y + card.height / 2 - cy) / pitchY;
        const double d = std::hypot(dx, dy);
        if (d < 0.5 && (!best || d < bestDistance)) best = &card, bestDistance = d;
    }
    return best;
}

RosterScreenshot drawRosterScreenshot(const std::vector<std::optional<std::string>>& roster,
                                      const std::map<std::string, RgbaImage>& art, const RosterScreenshotOptions& options) {
    const double W = static_cast<double>(options.width), H = static_cast<double>(options.height);
    const auto gridTemplate = RosterGridTemplateCatalog::gridTemplate(W / H);
    if (!gridTemplate) throw std::invalid_argument("no grid template for this page size");
    const RosterScanGrid& t = *gridTemplate;
    Dice dice{{options.seed * 0x2545F4914F6CDD1Dull + 7}};
    const PageLook look = drawLook(dice, options);
    const bool wideGrid = t.columns == 11;

    Screen screen(options.width, options.height);
    paintBackdrop(screen, dice, look, wideGrid, (t.gridRect.x + t.gridRect.width) * W);

    RosterScreenshot shot;
    shot.pitchX = t.gridRect.width * W / static_cast<double>(t.columns) * look.pitchScale;
    shot.pitchY = t.gridRect.height * H / static_cast<double>(t.rows) * look.pitchScale;
    shot.jpegQuality = look.jpegQuality;
    const double left = t.gridRect.x * W + look.shiftX * shot.pitchX;
    const double top = t.gridRect.y * H - options.scrollRows * shot.pitchY;
    // The list scrolls under the header: cards are cut at its lower edge.
    const Screen::Span viewport{0, options.width, static_cast<std::int64_t>(std::ceil(wideGrid ? H * 0.11 : 0)), options.height};
    const auto columns = t.columns;
    const std::int64_t firstRow = std::max<std::int64_t>(0, static_cast<std::int64_t>(std::floor(options.scrollRows)) - 1);
    for (std::int64_t row = firstRow;; ++row) {
        const double cellY = top + static_cast<double>(row) * shot.pitchY;
        if (cellY >= H) break;
        for (std::int64_t column = 0; column < columns; ++column) {
            const std::int64_t index = row * columns + column;
            const double cellX = left + static_cast<double>(column) * shot.pitchX;
            const double x0 = cellX + look.sideInset * shot.pitchX, x1 = cellX + (1 - look.sideInset) * shot.pitchX;
            const double y0 = cellY + look.topInset * shot.pitchY, y1 = cellY + look.cardBottom * shot.pitchY;
            if (y1 <= static_cast<double>(viewport.y0)) continue;
            const std::optional<std::string> id =
                index < static_cast<std::int64_t>(roster.size()) ? roster[static_cast<std::size_t>(index)] : std::nullopt;
            const auto found = id ? art.find(*id) : art.end();
            if (id && found == art.end()) throw std::invalid_argument("no art for " + *id);
            paintCard(screen, dice, look, id ? &found->second : nullptr, x0, y0, x1, y1, viewport);
            shot.cards.push_back({index, id, x0, y0, x1 - x0, y1 - y0});
        }
    }
    if (!wideGrid) screen.box(0, 0, W, H * 0.05, {20, 18, 24}, 0.55);   // the translucent title strip
    finishScreen(screen, dice, look);
    shot.picture = toPicture(screen);
    return shot;
}

}  // namespace raid::testing
