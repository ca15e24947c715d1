/*
 * Paints a game-like roster screenshot on a floating-point RGB canvas and records where each card
 * was drawn. It paints the backdrop and header, then cards row by row from the aspect ratio's grid
 * template, scrolled and shifted; it then filters, grades and adds noise, and rounds once into
 * RGBA. A single `ShotDice` seeded from `options.seed` supplies every random choice in drawing
 * order, so adding, removing or reordering a draw changes every page after it. The recorded
 * `cards` and pitches let `cardAt` tell measurements which card sits under a point.
 */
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

using ShotColour = std::array<double, 3>;

// One random stream shared by the whole page, so its values depend on the order in which painting
// asks for them.
struct ShotDice {
    ClanBossOutcome::Random random;
    double between(double lo, double hi) { return lo + (hi - lo) * random.uniform(); }
    // Inclusive at both ends: `whole(0, 5)` yields six values.
    int whole(int lo, int hi) { return lo + static_cast<int>(random.next() % static_cast<std::uint64_t>(hi - lo + 1)); }
    bool chance(double p) { return random.uniform() < p; }
};

// The page in linear floating-point RGB, 0 to 255, so that grading and filtering round once.
struct ShotCanvas {
    // Three floats per pixel, row-major, starting black.
    std::int64_t width = 0, height = 0;
    std::vector<float> rgb;

    ShotCanvas(std::int64_t w, std::int64_t h) : width(w), height(h), rgb(static_cast<std::size_t>(w * h * 3), 0.0f) {}
    float* at(std::int64_t x, std::int64_t y) { return rgb.data() + 3 * static_cast<std::size_t>(y * width + x); }

    // Mixes colour `c` into the pixel by coverage `a`, from 0 (no change) to 1 (replaced).
    void blend(std::int64_t x, std::int64_t y, const ShotColour& c, double a) {
        float* p = at(x, y);
        for (int k = 0; k < 3; ++k) p[k] = static_cast<float>(p[k] * (1 - a) + c[static_cast<std::size_t>(k)] * a);
    }

    // Pixel bounds of a box, clipped to the page and to `clip`.
    struct Span {
        std::int64_t x0, x1, y0, y1;
    };
    // Edges are floored and ceiled so that partly covered pixels are included. The result may be
    // empty (x0 ≥ x1), in which case the painting loops do nothing.
    Span spanOf(double x0, double y0, double x1, double y1, const Span& clip) const {
        return {std::max({std::int64_t{0}, clip.x0, static_cast<std::int64_t>(std::floor(x0))}),
                std::min({width, clip.x1, static_cast<std::int64_t>(std::ceil(x1))}),
                std::max({std::int64_t{0}, clip.y0, static_cast<std::int64_t>(std::floor(y0))}),
                std::min({height, clip.y1, static_cast<std::int64_t>(std::ceil(y1))})};
    }
    Span all() const { return {0, width, 0, height}; }

    // A box with fractional edges, edge pixels covered in part.
    void box(double x0, double y0, double x1, double y1, const ShotColour& c, double opacity = 1, const Span* clip = nullptr) {
        // Coverage is the overlap of the box with each pixel along each axis, multiplied together.
        // For a box from 10.25 to 12.5, pixel 10 gets 0.75, pixel 11 gets 1 and pixel 12 gets 0.5.
        const Span s = spanOf(x0, y0, x1, y1, clip ? *clip : all());
        for (std::int64_t y = s.y0; y < s.y1; ++y) {
            const double cy = std::clamp(std::min(y1, y + 1.0) - std::max(y0, static_cast<double>(y)), 0.0, 1.0);
            for (std::int64_t x = s.x0; x < s.x1; ++x) {
                const double cx = std::clamp(std::min(x1, x + 1.0) - std::max(x0, static_cast<double>(x)), 0.0, 1.0);
                if (cx * cy > 0) blend(x, y, c, cx * cy * opacity);
            }
        }
    }

    // The edge of a box, `thickness` wide, inside it.
    void ring(double x0, double y0, double x1, double y1, double thickness, const ShotColour& c, double opacity, const Span* clip) {
        // The side bars run only between the top and bottom bars, so the corners are not blended
        // twice; with opacity below 1 they would otherwise come out darker.
        box(x0, y0, x1, y0 + thickness, c, opacity, clip);
        box(x0, y1 - thickness, x1, y1, c, opacity, clip);
        box(x0, y0 + thickness, x0 + thickness, y1 - thickness, c, opacity, clip);
        box(x1 - thickness, y0 + thickness, x1, y1 - thickness, c, opacity, clip);
    }

    // Any shape given by an inside test, its coverage sampled 4 × 4 per pixel.
    template <class Inside>
    void shape(double x0, double y0, double x1, double y1, const ShotColour& c, Inside inside, double opacity = 1,
               const Span* clip = nullptr) {
        const Span s = spanOf(x0, y0, x1, y1, clip ? *clip : all());
        for (std::int64_t y = s.y0; y < s.y1; ++y)
            for (std::int64_t x = s.x0; x < s.x1; ++x) {
                // Sixteen sample points at quarter-pixel centres; the colour is blended by the
                // share of them that fall inside the shape.
                int hits = 0;
                for (int j = 0; j < 4; ++j)
                    for (int i = 0; i < 4; ++i) hits += inside(x + (i + 0.5) / 4, y + (j + 0.5) / 4) ? 1 : 0;
                if (hits) blend(x, y, c, hits / 16.0 * opacity);
            }
    }
};

// A five-pointed star's ten corners (inner radius 0.45 r), and the even-odd test against its edges.
struct ShotStar {
    // Even corners sit on the outer radius, odd ones on the inner.
    std::array<std::array<double, 2>, 10> corners{};

    ShotStar(double cx, double cy, double r) {
        for (std::size_t k = 0; k < corners.size(); ++k) {
            // Starts at −π/2, which with y pointing down puts the first point straight up, then
            // steps 36° per corner.
            const double angle = -std::numbers::pi / 2 + static_cast<double>(k) * std::numbers::pi / 5;
            const double radius = k % 2 == 0 ? r : 0.45 * r;
            corners[k] = {cx + radius * std::cos(angle), cy + radius * std::sin(angle)};
        }
    }
    bool contains(double px, double py) const {
        bool inside = false;
        for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
            const auto& a = corners[i];
            const auto& b = corners[j];
            // Crossing-number test. Edges that do not straddle `py` are skipped by the first
            // condition, so horizontal edges never reach the division.
            if ((a[1] > py) != (b[1] > py) && px < (b[0] - a[0]) * (py - a[1]) / (b[1] - a[1]) + a[0]) inside = !inside;
        }
        return inside;
    }
};

// The portrait art drawn into `clip` with its top-left corner at (ax, ay) and the given size,
// sampled bilinearly; shrunk art is sampled several times per pixel, as a mipmapped texture is.
void paintCardArt(ShotCanvas& screen, const RgbaImage& art, double ax, double ay, double aw, double ah, const ShotCanvas::Span& clip) {
    const ShotCanvas::Span s = screen.spanOf(ax, ay, ax + aw, ay + ah, clip);
    if (s.x0 >= s.x1 || s.y0 >= s.y1) return;
    // Source texels per screen pixel along each axis.
    const double sx = static_cast<double>(art.width) / aw, sy = static_cast<double>(art.height) / ah;
    // Samples per axis follow the shrink factor, capped at 4. Art 140 wide drawn 70 wide gives sx
    // = 2, so 2 × 2 samples per pixel.
    const int n = std::clamp(static_cast<int>(std::ceil(std::max(sx, sy))), 1, 4);
    // The art premultiplied by its alpha, and every sample's two texels and weight along each
    // axis, worked out once.
    std::vector<float> texels(static_cast<std::size_t>(art.width * art.height * 4));
    // Premultiplied by alpha so that transparent texels add no colour when mixed with neighbours.
    for (std::size_t i = 0; i < texels.size(); i += 4) {
        const float alpha = art.pixels[i + 3] / 255.0f;
        for (int c = 0; c < 3; ++c) texels[i + static_cast<std::size_t>(c)] = art.pixels[i + static_cast<std::size_t>(c)] * alpha;
        texels[i + 3] = alpha;
    }
    struct Tap {
        std::int64_t near, far;
        double weight;   // of `far`
    };
    // One tap per sample, `n` per screen pixel, stored in pixel order; the lookups below index
    // them as (pixel − span start) × n + sample.
    auto taps = [n](std::int64_t from, std::int64_t to, double origin, double scale, std::int64_t size) {
        std::vector<Tap> list;
        for (std::int64_t p = from; p < to; ++p)
            for (int k = 0; k < n; ++k) {
                const double t = (static_cast<double>(p) + (k + 0.5) / n - origin) * scale - 0.5;
                const auto t0 = static_cast<std::int64_t>(std::floor(t));
                list.push_back({std::clamp<std::int64_t>(t0, 0, size - 1), std::clamp<std::int64_t>(t0 + 1, 0, size - 1),
                                t - static_cast<double>(t0)});
            }
        return list;
    };
    // Taps are made only for the visible span, so art cut by `clip` costs nothing.
    const std::vector<Tap> across = taps(s.x0, s.x1, ax, sx, art.width), down = taps(s.y0, s.y1, ay, sy, art.height);
    const double samples = n * n;
    for (std::int64_t y = s.y0; y < s.y1; ++y) {
        float* out = screen.at(s.x0, y);
        for (std::int64_t x = s.x0; x < s.x1; ++x, out += 3) {
            double sum[4] = {0, 0, 0, 0};
            for (int j = 0; j < n; ++j) {
                const Tap& v = down[static_cast<std::size_t>((y - s.y0) * n + j)];
                const float* top = texels.data() + 4 * v.near * art.width;
                const float* bottom = texels.data() + 4 * v.far * art.width;
                for (int i = 0; i < n; ++i) {
                    const Tap& u = across[static_cast<std::size_t>((x - s.x0) * n + i)];
                    for (int c = 0; c < 4; ++c)
                        sum[c] += (1 - v.weight) * ((1 - u.weight) * top[4 * u.near + c] + u.weight * top[4 * u.far + c]) +
                                  v.weight * ((1 - u.weight) * bottom[4 * u.near + c] + u.weight * bottom[4 * u.far + c]);
                }
            }
            // Averaged coverage blends the art over what is already on the canvas; the colour sum
            // is already premultiplied.
            const double alpha = sum[3] / samples;
            for (int c = 0; c < 3; ++c) out[c] = static_cast<float>(out[c] * (1 - alpha) + sum[c] / samples);
        }
    }
}

// What one page looks like: drawn once per page, as one device and game version draws it.
struct PageLook {
    // Chosen once per page, so that all cards share one device's layout, art crop and grading.
    double pitchScale, shiftX;
    double sideInset, topInset, cardBottom, border;
    double zoom, cut, driftX;
    double footStart, footDarkness;
    ShotColour backdropTop, backdropBottom;
    double brightness, contrast, gamma, saturation;
    int filter;   // 0 none, 1 blur, 2 sharpen
    double filterSigma, sharpenAmount;
    int jpegQuality;
};

PageLook drawPageLook(ShotDice& dice, const RosterScreenshotOptions& options) {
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
    // A given quality skips this draw, so every later draw on the page differs from the same seed
    // without one.
    look.jpegQuality = options.jpegQuality ? *options.jpegQuality : dice.whole(70, 90);
    return look;
}

// Paints the whole canvas, so it has to run before any card.
void paintShotBackdrop(ShotCanvas& screen, ShotDice& dice, const PageLook& look, bool wideGrid, double gridRight) {
    const double W = static_cast<double>(screen.width), H = static_cast<double>(screen.height);
    // A faint diagonal weave, of a period unrelated to the cards: sin(a + b) from the sines and
    // cosines of a (along the row) and b (down the page).
    std::vector<double> sinX(static_cast<std::size_t>(screen.width)), cosX(sinX.size());
    for (std::size_t x = 0; x < sinX.size(); ++x) {
        sinX[x] = std::sin(static_cast<double>(x) * 0.045);
        cosX[x] = std::cos(static_cast<double>(x) * 0.045);
    }
    for (std::int64_t y = 0; y < screen.height; ++y) {
        const double t = static_cast<double>(y) / H;
        // The weave's angle down the page is 0.6 of its angle along the row, which gives a
        // diagonal with a 0.045 rad step per pixel.
        const double sinY = std::sin(0.6 * static_cast<double>(y) * 0.045), cosY = std::cos(0.6 * static_cast<double>(y) * 0.045);
        float* p = screen.at(0, y);
        for (std::int64_t x = 0; x < screen.width; ++x, p += 3) {
            // The vignette is centred left of middle and darkens the corners by at most about 10
            // %.
            const double dx = static_cast<double>(x) / W - 0.4, dy = t - 0.5;
            const double vignette = 1 - 0.35 * (dx * dx + dy * dy);
            const auto i = static_cast<std::size_t>(x);
            // The angle-sum identity sin(a + b) = sin a cos b + cos a sin b, using the per-column
            // tables, so each pixel needs no trigonometry; the amplitude is ±3 levels.
            const double weave = 3 * (sinX[i] * cosY + cosX[i] * sinY);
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
    // The panel begins a little right of the grid, so it never overlaps the cards.
    if (wideGrid) {
        const double x0 = gridRight + W * 0.025;
        screen.box(x0, H * 0.14, W * 0.985, H * 0.97, {38, 32, 40});
        screen.box(x0 + W * 0.015, H * 0.18, W * 0.97, H * 0.6, {60, 48, 58});
        for (int k = 0; k < 5; ++k)
            screen.box(x0 + W * 0.02, H * (0.65 + 0.06 * k), x0 + W * dice.between(0.12, 0.22), H * (0.68 + 0.06 * k),
                       {170, 160, 140});
    }
}

// The caller must pass 0…5; `paintShotCard` draws the index with `whole(0, 5)`.
ShotColour rarityColour(int rarity) {
    static constexpr ShotColour colours[] = {{150, 150, 150}, {70, 170, 80}, {60, 130, 220}, {160, 80, 210}, {230, 170, 50}, {220, 60, 60}};
    return colours[rarity];
}

ShotColour affinityColour(int affinity) {
    static constexpr ShotColour colours[] = {{60, 120, 230}, {60, 190, 90}, {220, 60, 50}, {150, 70, 200}};
    return colours[affinity];
}

// Empty slots draw nothing from the dice, so the pattern of empties affects the random choices of
// every later card.
void paintShotCard(ShotCanvas& screen, ShotDice& dice, const PageLook& look, const RgbaImage* art, double x0, double y0, double x1,
               double y1, const ShotCanvas::Span& viewport) {
    // The border scales with card width but is at least one pixel. A card 200 wide with border
    // 0.015 gets 3 pixels.
    const double b = std::max(1.0, (x1 - x0) * look.border);
    const double ix0 = x0 + b, iy0 = y0 + b, ix1 = x1 - b, iy1 = y1 - b;
    const double iw = ix1 - ix0, ih = iy1 - iy0;
    const ShotCanvas::Span inner = screen.spanOf(ix0, iy0, ix1, iy1, viewport);
    // The dark outline around the card and its frame in the rarity's colour, lighter at the top.
    screen.ring(x0 - 1, y0 - 1, x1 + 1, y1 + 1, 1, {8, 6, 10}, 0.8, &viewport);
    // Only filled cards get a rarity colour; empty slots use a fixed grey frame.
    const ShotColour frame = art ? rarityColour(dice.whole(0, 5)) : ShotColour{90, 86, 96};
    screen.ring(x0, y0, x1, y1, b, frame, 1, &viewport);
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
    // `cut` chooses which part of the vertical overflow is hidden: 0 keeps the top, 1 keeps the
    // bottom. With ih 180 and zoom 1.05 the overflow is 9, so a cut of 0.5 moves the art 4.5 up.
    const double ay = iy0 - (ah - ih) * look.cut;
    paintCardArt(screen, *art, ax, ay, aw, ah, inner);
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
    const ShotColour affinity = affinityColour(dice.whole(0, 3));
    const double core = radius * 0.75;
    screen.shape(mx - core, markY - core, mx + core, markY + core, affinity,
                 [&](double px, double py) { return (px - mx) * (px - mx) + (py - markY) * (py - markY) <= core * core; }, 1,
                 &viewport);
    // One to six stars, spaced 2.1 radii apart; about 15 % of cards use the awakened colour.
    const int stars = dice.whole(1, 6);
    const bool awakened = dice.chance(0.15);
    const ShotColour starColour = awakened ? ShotColour{230, 80, 90} : ShotColour{245, 205, 80};
    const double starRadius = iw * 0.045, starY = iy1 - ih * 0.19;
    for (int s = 0; s < stars; ++s) {
        const double sx = ix0 + iw * 0.1 + s * starRadius * 2.1;
        const ShotStar star(sx, starY, starRadius);
        screen.shape(sx - starRadius, starY - starRadius, sx + starRadius, starY + starRadius, starColour,
                     [&](double px, double py) { return star.contains(px, py); }, 1, &viewport);
    }
    const double lx0 = ix1 - iw * 0.36, ly0 = iy1 - ih * 0.15, lx1 = ix1 - iw * 0.04, ly1 = iy1 - ih * 0.04;
    screen.box(lx0, ly0, lx1, ly1, {20, 18, 22}, 0.75, &viewport);
    // One or two digit shapes. Each of the seven segments is lit at random, so they do not form
    // real numerals.
    const int digits = dice.whole(1, 2);
    for (int d = 0; d < digits; ++d) {
        const double dx0 = lx0 + (lx1 - lx0) * (0.2 + 0.35 * d), dw = (lx1 - lx0) * 0.22, dh = (ly1 - ly0) * 0.7;
        const double dy0 = ly0 + (ly1 - ly0) * 0.15, stroke = std::max(1.0, dw * 0.22);
        const ShotColour ink{235, 230, 215};
        // Seven segments, each lit or not.
        const double segments[7][4] = {{0, 0, dw, stroke},          {0, dh / 2 - stroke / 2, dw, dh / 2 + stroke / 2},
                                       {0, dh - stroke, dw, dh},    {0, 0, stroke, dh / 2},
                                       {dw - stroke, 0, dw, dh / 2}, {0, dh / 2, stroke, dh},
                                       {dw - stroke, dh / 2, dw, dh}};
        for (const auto& seg : segments)
            if (dice.chance(0.7)) screen.box(dx0 + seg[0], dy0 + seg[1], dx0 + seg[2], dy0 + seg[3], ink, 1, &viewport);
    }
}

// A separable filter with the kernel given for offsets −r … r, the edges repeated.
void filterShot(ShotCanvas& screen, const std::vector<double>& kernel) {
    // `r` is the kernel's half-width; an odd-length kernel centres offset 0 at index r.
    const auto r = static_cast<std::int64_t>(kernel.size() / 2);
    const std::int64_t rowFloats = 3 * screen.width;
    // Along each row, through a copy of the row with its edges repeated.
    std::vector<float> line(static_cast<std::size_t>(3 * (screen.width + 2 * r)));
    // For float i = 3p + c, line[i + 3k] is channel c of pixel p + k − r with the edges clamped,
    // so each pixel's kernel reads contiguous memory.
    for (std::int64_t y = 0; y < screen.height; ++y) {
        float* row = screen.at(0, y);
        for (std::int64_t p = -r; p < screen.width + r; ++p)
            std::copy_n(row + 3 * std::clamp<std::int64_t>(p, 0, screen.width - 1), 3, line.data() + 3 * (p + r));
        for (std::int64_t i = 0; i < rowFloats; ++i) {
            double sum = 0;
            for (std::size_t k = 0; k < kernel.size(); ++k) sum += kernel[k] * line[static_cast<std::size_t>(i) + 3 * k];
            row[i] = static_cast<float>(sum);
        }
    }
    // Down the columns, a whole row at a time.
    const std::vector<float> source = screen.rgb;
    std::vector<double> sum(static_cast<std::size_t>(rowFloats));
    // Reads from a snapshot taken after the row pass, so rows already filtered in this pass are
    // not read again.
    for (std::int64_t y = 0; y < screen.height; ++y) {
        std::fill(sum.begin(), sum.end(), 0.0);
        for (std::size_t k = 0; k < kernel.size(); ++k) {
            const std::int64_t from = std::clamp<std::int64_t>(y + static_cast<std::int64_t>(k) - r, 0, screen.height - 1);
            const float* in = source.data() + from * rowFloats;
            for (std::int64_t i = 0; i < rowFloats; ++i) sum[static_cast<std::size_t>(i)] += kernel[k] * in[i];
        }
        float* row = screen.at(0, y);
        for (std::int64_t i = 0; i < rowFloats; ++i) row[i] = static_cast<float>(sum[static_cast<std::size_t>(i)]);
    }
}

// The radius is ceil(2.5 σ), at least 1: σ 0.4 gives 3 taps and σ 0.8 gives 5. Normalising to a
// sum of 1 leaves flat areas unchanged.
std::vector<double> gaussianKernel(double sigma) {
    const int r = std::max(1, static_cast<int>(std::ceil(sigma * 2.5)));
    std::vector<double> kernel;
    double total = 0;
    for (int k = -r; k <= r; ++k) total += kernel.emplace_back(std::exp(-k * k / (2 * sigma * sigma)));
    for (double& w : kernel) w /= total;
    return kernel;
}

void finishShot(ShotCanvas& screen, ShotDice& dice, const PageLook& look) {
    // A third of looks blur, a third sharpen and a third leave the picture as it is.
    if (look.filter == 1) {
        filterShot(screen, gaussianKernel(look.filterSigma));
    } else if (look.filter == 2) {
        // Unsharp mask: the picture plus a share of its difference from a blurred copy.
        const std::vector<float> original = screen.rgb;
        // The unsharp mask is original + amount × (original − blurred), which pushes edges away
        // from their local average.
        filterShot(screen, gaussianKernel(0.9));
        for (std::size_t i = 0; i < original.size(); ++i)
            screen.rgb[i] = static_cast<float>(original[i] + look.sharpenAmount * (original[i] - screen.rgb[i]));
    }
    // ShotColour grading: saturation about the luma, then contrast about the middle, brightness and
    // gamma (from a table fine enough to be smooth), and a little noise.
    constexpr int kSteps = 4096;
    // There are two entries past the last step, so interpolating at v = kSteps can still read
    // index at + 1.
    std::vector<double> gamma(kSteps + 2);
    for (int i = 0; i <= kSteps + 1; ++i) gamma[static_cast<std::size_t>(i)] = std::pow(std::min(1.0, static_cast<double>(i) / kSteps), look.gamma);
    for (std::size_t i = 0; i < screen.rgb.size(); i += 3) {
        float* p = &screen.rgb[i];
        const double luma = 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
        const std::uint64_t noise = dice.random.next();
        for (int c = 0; c < 3; ++c) {
            double v = (luma + (p[c] - luma) * look.saturation) / 255.0;
            // Saturation, contrast and brightness are applied before the clamp, so gamma only ever
            // sees 0…1.
            v = std::clamp((v - 0.5) * look.contrast + 0.5 + look.brightness, 0.0, 1.0) * kSteps;
            const auto at = static_cast<std::size_t>(v);
            v = gamma[at] + (gamma[at + 1] - gamma[at]) * (v - static_cast<double>(at));
            // One 64-bit draw per pixel; each channel takes its own 16-bit slice, giving integer
            // noise from −2 to +2.
            p[c] = static_cast<float>(v * 255.0 + static_cast<double>((noise >> (16 * c)) % 5) - 2.0);
        }
    }
}

// The only rounding to bytes, after all filtering and grading; alpha is opaque.
RgbaImage shotPicture(const ShotCanvas& screen) {
    RgbaImage picture = blankImage(screen.width, screen.height);
    for (std::size_t i = 0, o = 0; i < screen.rgb.size(); i += 3, o += 4) {
        for (int c = 0; c < 3; ++c)
            picture.pixels[o + static_cast<std::size_t>(c)] =
                static_cast<std::uint8_t>(std::clamp(screen.rgb[i + static_cast<std::size_t>(c)], 0.0f, 255.0f) + 0.5f);
        picture.pixels[o + 3] = 255;
    }
    return picture;
}

}  // namespace

// Encodes with the screenshot's quality, so a journey that changes `jpegQuality` also changes the
// file.
std::vector<std::uint8_t> RosterScreenshot::file() const { return encodeImage(picture, jpegQuality); }

// Picks the card whose centre is nearest in pitch units, and only within half a pitch. With a
// pitch of 200, a centre 120 pixels off horizontally gives 0.6, so the result is nullptr.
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
    // The template comes from the aspect ratio alone; a ratio with no template throws.
    const auto gridTemplate = RosterGridTemplateCatalog::gridTemplate(W / H);
    if (!gridTemplate) throw std::invalid_argument("no grid template for this page size");
    const RosterScanGrid& t = *gridTemplate;
    // The page's stream is seeded from the options' seed, so the same seed and options redraw the
    // same page.
    ShotDice dice{{options.seed * 0x2545F4914F6CDD1Dull + 7}};
    // The look is drawn first, before any painting takes from the stream.
    const PageLook look = drawPageLook(dice, options);
    const bool wideGrid = t.columns == 11;

    ShotCanvas screen(options.width, options.height);
    paintShotBackdrop(screen, dice, look, wideGrid, (t.gridRect.x + t.gridRect.width) * W);

    RosterScreenshot shot;
    // Pitches follow the template's grid rectangle divided evenly, then scaled by the page's ±2 %.
    shot.pitchX = t.gridRect.width * W / static_cast<double>(t.columns) * look.pitchScale;
    shot.pitchY = t.gridRect.height * H / static_cast<double>(t.rows) * look.pitchScale;
    shot.jpegQuality = look.jpegQuality;
    // The sideways shift is in pitches, up to ±3 % of a card.
    const double left = t.gridRect.x * W + look.shiftX * shot.pitchX;
    // Scrolling moves the grid up by whole or fractional rows.
    const double top = t.gridRect.y * H - options.scrollRows * shot.pitchY;
    // The list scrolls under the header: cards are cut at its lower edge.
    const ShotCanvas::Span viewport{0, options.width, static_cast<std::int64_t>(std::ceil(wideGrid ? H * 0.11 : 0)), options.height};
    // On the wide grid the viewport starts under the header, so cards scrolled up are cut at its
    // edge; otherwise cards reach the top and the title strip covers them later.
    const auto columns = t.columns;
    // Starts one row above the first scrolled-off row, so a row only partly scrolled away is still
    // drawn. A scroll of 1.6 starts at row 0, a scroll of 3.2 at row 2.
    const std::int64_t firstRow = std::max<std::int64_t>(0, static_cast<std::int64_t>(std::floor(options.scrollRows)) - 1);
    // Rows continue until a cell starts below the page, so the last, partly visible row is drawn
    // as well.
    for (std::int64_t row = firstRow;; ++row) {
        const double cellY = top + static_cast<double>(row) * shot.pitchY;
        if (cellY >= H) break;
        for (std::int64_t column = 0; column < columns; ++column) {
            const std::int64_t index = row * columns + column;
            const double cellX = left + static_cast<double>(column) * shot.pitchX;
            const double x0 = cellX + look.sideInset * shot.pitchX, x1 = cellX + (1 - look.sideInset) * shot.pitchX;
            const double y0 = cellY + look.topInset * shot.pitchY, y1 = cellY + look.cardBottom * shot.pitchY;
            // Cards wholly above the viewport are skipped and not recorded, so `cards` holds only
            // those that may show.
            if (y1 <= static_cast<double>(viewport.y0)) continue;
            const std::optional<std::string> id =
                index < static_cast<std::int64_t>(roster.size()) ? roster[static_cast<std::size_t>(index)] : std::nullopt;
            const auto found = id ? art.find(*id) : art.end();
            // Every id on the page must have art; slots past the roster's end become empty slots.
            if (id && found == art.end()) throw std::invalid_argument("no art for " + *id);
            paintShotCard(screen, dice, look, id ? &found->second : nullptr, x0, y0, x1, y1, viewport);
            // The recorded box is the card's frame before clipping, even when the header or page
            // edge hides part of it.
            shot.cards.push_back({index, id, x0, y0, x1 - x0, y1 - y0});
        }
    }
    // Drawn after the cards and at 55 % opacity, so the top row shows through it.
    if (!wideGrid) screen.box(0, 0, W, H * 0.05, {20, 18, 24}, 0.55);   // the translucent title strip
    // Filter, grading and noise act on the whole finished page, header and backdrop included.
    finishShot(screen, dice, look);
    shot.picture = shotPicture(screen);
    return shot;
}

}  // namespace raid::testing
