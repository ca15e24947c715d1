/*
 * Paints synthetic roster screenshots for scanner tests. It draws a backdrop, then one card per
 * roster slot at the grid position the template gives for the page's aspect ratio, shifted, scaled
 * and scrolled by the style. composeRosterPage, rosterRowAt and composeRosterScreenshot each
 * derive the same pitch, left and top from templateOf, so the drawn cards, the row found for a
 * pixel and the card boxes reported to the test agree. Every random choice comes from a SplitMix64
 * seeded by the style or by the portrait index, so the same inputs give the same pixels.
 * raidDataFolder, loadReferencePortraits and syntheticPortraits supply portrait art keyed by
 * champion id.
 */
#include "testing/roster_page_maker.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "common/resources.hpp"
#include "rosterscan/imaging/image_decoding.hpp"
#include "rosterscan/roster_grid_template.hpp"
#include "testing/image_files.hpp"
#include "testing/testing.hpp"

namespace raid::testing {

namespace {

// SplitMix64: the same numbers on every machine and standard library.
struct Random {
    std::uint64_t state;
    std::uint64_t next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // The top 53 bits scaled by 2^-53 give a fraction in [0, 1), which is then stretched onto [lo,
    // hi).
    double uniform(double lo, double hi) { return lo + (hi - lo) * static_cast<double>(next() >> 11) * 0x1.0p-53; }
};

// A card's frame in its cell, in pitches: inset at both sides, from the cell's top down to here.
constexpr double kComposedCardInset = 0.027;
// Shared by the painter and composeRosterScreenshot, so the card boxes handed to a test match the
// frames drawn.
constexpr double kComposedCardBottom = 0.95;

// Rounds to the nearest pixel, halves away from zero.
std::int64_t px(double v) { return static_cast<std::int64_t>(std::llround(v)); }

std::uint8_t clampByte(double v) { return static_cast<std::uint8_t>(std::clamp(std::round(v), 0.0, 255.0)); }

struct Canvas {
    RgbaImage image;

    // A rectangle with fractional edges, the edge pixels blended by their coverage as a
    // renderer's antialiasing does; `opacity` blends the whole rectangle.
    void fill(double x0, double y0, double x1, double y1, double r, double g, double b, double opacity = 1.0) {
        // The covered pixel range is the rectangle widened outward to whole pixels and clipped to
        // the image. For x0 = 10.25 and x1 = 12.5, columns 10 to 12 are visited and covered by
        // 0.75, 1 and 0.5.
        const std::int64_t xa = std::max<std::int64_t>(0, static_cast<std::int64_t>(std::floor(x0)));
        const std::int64_t xb = std::min(image.width, static_cast<std::int64_t>(std::ceil(x1)));
        const std::int64_t ya = std::max<std::int64_t>(0, static_cast<std::int64_t>(std::floor(y0)));
        const std::int64_t yb = std::min(image.height, static_cast<std::int64_t>(std::ceil(y1)));
        const std::uint8_t solid[4] = {clampByte(r), clampByte(g), clampByte(b), 255};
        for (std::int64_t y = ya; y < yb; ++y) {
            const double cy = std::clamp(std::min(y1, static_cast<double>(y + 1)) - std::max(y0, static_cast<double>(y)), 0.0, 1.0);
            for (std::int64_t x = xa; x < xb; ++x) {
                const double cx = std::min(x1, static_cast<double>(x + 1)) - std::max(x0, static_cast<double>(x));
                const double a = std::clamp(cx, 0.0, 1.0) * cy * opacity;
                std::uint8_t* p = image.pixel(x, y);
                // Only a whole pixel at full opacity is overwritten; any other coverage mixes the
                // old colour with the new by a.
                if (a >= 1.0) {
                    std::copy_n(solid, 4, p);   // the common, fully covered pixel
                    continue;
                }
                p[0] = clampByte(p[0] * (1 - a) + r * a);
                p[1] = clampByte(p[1] * (1 - a) + g * a);
                p[2] = clampByte(p[2] * (1 - a) + b * a);
                p[3] = 255;
            }
        }
    }

    // `art` stretched over the box, each channel × gain + offset, darkened towards the bottom.
    void drawArt(const RgbaImage& art, double x0, double y0, double x1, double y1, double gain, double offset) {
        // The box is rounded to whole pixels before the art is scaled to it. An empty box or a
        // failed scaling draws nothing.
        const std::int64_t xa = px(x0), xb = px(x1), ya = px(y0), yb = px(y1);
        if (xb <= xa || yb <= ya) return;
        const auto scaled = art.scaled(xb - xa, yb - ya);
        if (!scaled) return;
        for (std::int64_t y = std::max<std::int64_t>(ya, 0); y < std::min(yb, image.height); ++y) {
            const double t = static_cast<double>(y - ya) / static_cast<double>(yb - ya);
            // Full brightness over the top 70 percent of the box, then falling linearly to 0.75 at
            // the bottom. At t = 0.85 the shade is 0.875.
            const double shade = t < 0.7 ? 1.0 : 1.0 - (t - 0.7) / 0.3 * 0.25;   // the name plate's shadow
            for (std::int64_t x = std::max<std::int64_t>(xa, 0); x < std::min(xb, image.width); ++x) {
                const std::uint8_t* s = scaled->pixel(x - xa, y - ya);
                std::uint8_t* p = image.pixel(x, y);
                // Art colour is weighted by its own alpha, so transparent art pixels come out as
                // the offset alone rather than showing the backdrop.
                const double a = s[3] / 255.0;
                for (int c = 0; c < 3; ++c) p[c] = clampByte((s[c] * a * gain + offset) * shade);
                p[3] = 255;
            }
        }
    }
};

RosterScanGrid templateOf(const RosterPageStyle& style) {
    // The template is chosen by aspect ratio alone, so 1920×1080 and 1280×720 share one grid.
    const auto t = RosterGridTemplateCatalog::gridTemplate(static_cast<double>(style.width) / static_cast<double>(style.height));
    if (!t) throw std::invalid_argument("no grid template for this page size");
    return *t;
}

}  // namespace

std::optional<std::filesystem::path> raidDataFolder() {
    // A non-empty VQ_RAID_DATA wins; otherwise the folder is looked for next to the source tree.
    const char* override = std::getenv("VQ_RAID_DATA");
    const std::filesystem::path folder = override && *override
                                             ? std::filesystem::path(override)
                                             : std::filesystem::path(sourceDir()) / ".." / "shared" / "data" / "raid-data";
    // No avatar images means no folder, letting callers skip rather than fail.
    if (!std::filesystem::is_directory(folder / "images" / "avatar")) return std::nullopt;
    return folder;
}

std::map<std::string, RgbaImage> loadReferencePortraits(const std::filesystem::path& avatarFolder,
                                                        const RosterScanReferenceDatabase& references) {
    std::map<std::string, RgbaImage> art;
    for (const auto& reference : references.references) {
        // Only the first reference of each champion supplies its portrait.
        if (art.contains(reference.championID)) continue;
        // The file is the variant up to its first '/'; a variant without '/' is used whole.
        const std::string file = reference.variant.substr(0, reference.variant.find('/'));
        const auto bytes = readFileAtMost(avatarFolder / file, kMaxImageFileBytes);
        // An unreadable or oversized portrait file stops the load with an error.
        if (!bytes) throw std::runtime_error("cannot read " + (avatarFolder / file).string());
        art.emplace(reference.championID, decodeImage({reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()}));
    }
    return art;
}

std::int64_t rosterRowAt(const RosterPageStyle& style, double y) {
    const RosterScanGrid t = templateOf(style);
    const double pitch = t.gridRect.height * static_cast<double>(style.height) / static_cast<double>(t.rows) * style.pitchScale;
    const double top = t.gridRect.y * static_cast<double>(style.height) - style.scrollRows * pitch;
    // Rounded to the nearest row. With top 100 and pitch 200, y = 500 gives row 2; a y above the
    // grid gives a negative row.
    return px((y - top) / pitch);
}

RgbaImage composeRosterPage(const std::vector<std::optional<std::string>>& roster,
                            const std::map<std::string, RgbaImage>& art, const RosterPageStyle& style) {
    const RosterScanGrid t = templateOf(style);
    const double W = static_cast<double>(style.width), H = static_cast<double>(style.height);
    Random random{style.seed};
    Canvas canvas{blankImage(style.width, style.height)};

    // Backdrop: a dark gradient, a header band and, for the wide grid, the side panel.
    for (std::int64_t y = 0; y < style.height; y += 8) {
        const double t0 = static_cast<double>(y) / H;
        canvas.fill(0, static_cast<double>(y), W, static_cast<double>(y + 8), 18 + 12 * t0, 20 + 8 * t0, 30 + 10 * t0);
    }
    canvas.fill(0, 0, W, H * 0.1, 40, 34, 28);
    for (int k = 0; k < 5; ++k) canvas.fill(W * (0.05 + 0.12 * k), H * 0.03, W * (0.15 + 0.12 * k), H * 0.07, 90, 80, 60);
    const double gridRight = (t.gridRect.x + t.gridRect.width) * W;
    // The 11-column template is the wide grid that has a side panel.
    if (t.columns == 11) {
        canvas.fill(gridRight + W * 0.02, H * 0.12, W, H, 45, 38, 30);
        for (int k = 0; k < 6; ++k)
            canvas.fill(gridRight + W * 0.04, H * (0.2 + 0.12 * k), W * 0.97, H * (0.26 + 0.12 * k), 52, 44, 34);
    }

    const double pitchX = t.gridRect.width * W / static_cast<double>(t.columns) * style.pitchScale;
    const double pitchY = t.gridRect.height * H / static_cast<double>(t.rows) * style.pitchScale;
    const double left = t.gridRect.x * W + style.shiftPixels;
    const double top = t.gridRect.y * H - style.scrollRows * pitchY;
    // The art stretched from the card's left edge to its right edge and from the cell's top down
    // to the name plate, which is taller on the wide grid.
    constexpr double inset = kComposedCardInset;
    const RosterScanUnitRect artBox{inset, 0.0, 1.0 - 2 * inset, t.columns == 11 ? 0.75 : 0.8};
    const auto columns = static_cast<std::size_t>(t.columns);

    // Slots fill the grid row by row. With 11 columns, slot 25 sits in column 3 of row 2.
    for (std::size_t i = 0; i < roster.size(); ++i) {
        const double cellX = left + pitchX * static_cast<double>(i % columns);
        const double cellY = top + pitchY * static_cast<double>(i / columns);
        // Cells wholly above or below the page are skipped, and they consume no random numbers.
        if (cellY > H || cellY + pitchY < 0) continue;
        const double x0 = cellX + pitchX * inset, x1 = cellX + pitchX * (1 - inset);
        const double y1 = cellY + pitchY * kComposedCardBottom;
        const double artBottom = cellY + pitchY * (artBox.y + artBox.height);
        // The name plate under the art, with a level badge and a row of stars.
        canvas.fill(x0, artBottom, x1, y1, 34, 30, 26);
        canvas.fill(x0 + pitchX * 0.06, artBottom + pitchY * 0.05, x0 + pitchX * 0.3, artBottom + pitchY * 0.12, 150, 140, 110);
        for (int s = 0; s < 6; ++s)
            canvas.fill(x0 + pitchX * (0.4 + 0.08 * s), artBottom + pitchY * 0.06, x0 + pitchX * (0.45 + 0.08 * s),
                        artBottom + pitchY * 0.11, 230, 190, 60);
        const auto& id = roster[i];
        // A slot with no id, or with an id missing from art, is drawn as an empty panel.
        const auto found = id ? art.find(*id) : art.end();
        if (found != art.end()) {
            // Gain and offset are drawn per card, in slot order, so the same seed and roster
            // always give the same page.
            canvas.drawArt(found->second, cellX + pitchX * artBox.x, cellY + pitchY * artBox.y,
                           cellX + pitchX * (artBox.x + artBox.width), artBottom, random.uniform(0.85, 1.1),
                           random.uniform(-10, 10));
        } else {
            // An empty slot: a plain dark panel.
            const double shade = random.uniform(40, 55);
            canvas.fill(x0, cellY, x1, artBottom, shade, shade, shade + 4);
        }
        // The frame: a bright bevel on the left and top edges, a dark one on the right and bottom,
        // and a soft shadow outside the card.
        const double bevel = std::max(2.0, pitchX * 0.015);
        // Three one-pixel shadow columns left of the card, at opacities 0.33, 0.21 and 0.09 going
        // outward.
        for (int k = 1; k <= 3; ++k) canvas.fill(x0 - k, cellY, x0 - k + 1, y1 + k, 0, 0, 0, 0.45 - 0.12 * k);
        canvas.fill(x0, cellY, x0 + bevel, y1, 215, 200, 160);
        canvas.fill(x0, cellY, x1, cellY + bevel, 215, 200, 160);
        canvas.fill(x1 - bevel, cellY, x1, y1, 12, 10, 8);
        canvas.fill(x0, y1 - bevel, x1, y1, 12, 10, 8);
    }

    // Sensor-like noise of up to ±3 per channel.
    for (std::uint8_t* p = canvas.image.pixels.data(); p < canvas.image.pixels.data() + canvas.image.pixels.size(); p += 4) {
        const std::uint64_t bits = random.next();
        // Each channel takes its own byte of one random draw. That byte mod 7, minus 3, gives an
        // offset from -3 to +3.
        for (int c = 0; c < 3; ++c) p[c] = clampByte(p[c] + static_cast<double>((bits >> (8 * c)) % 7) - 3);
    }
    return canvas.image;
}

std::vector<std::uint8_t> makeRosterPage(const std::vector<std::optional<std::string>>& roster,
                                         const std::map<std::string, RgbaImage>& art, const RosterPageStyle& style) {
    // A jpegQuality of 0 gives a PNG, and any higher value a JPEG of that quality.
    return encodeImage(composeRosterPage(roster, art, style), style.jpegQuality);
}

// Paints the page and lists every visible cell's card box, in the same geometry as
// composeRosterPage, so a test knows where each slot's card was drawn.
RosterScreenshot composeRosterScreenshot(const std::vector<std::optional<std::string>>& roster,
                                         const std::map<std::string, RgbaImage>& art, const RosterPageStyle& style) {
    const RosterScanGrid t = templateOf(style);
    const double W = static_cast<double>(style.width), H = static_cast<double>(style.height);
    RosterScreenshot shot;
    shot.picture = composeRosterPage(roster, art, style);
    shot.jpegQuality = style.jpegQuality;
    shot.pitchX = t.gridRect.width * W / static_cast<double>(t.columns) * style.pitchScale;
    shot.pitchY = t.gridRect.height * H / static_cast<double>(t.rows) * style.pitchScale;
    const double left = t.gridRect.x * W + style.shiftPixels;
    const double top = t.gridRect.y * H - style.scrollRows * shot.pitchY;
    // Rows run down until a row starts below the page; rows wholly above it are passed over.
    for (std::int64_t row = 0;; ++row) {
        const double cellY = top + shot.pitchY * static_cast<double>(row);
        if (cellY > H) break;
        if (cellY + shot.pitchY < 0) continue;
        for (std::int64_t column = 0; column < t.columns; ++column) {
            const std::int64_t index = row * t.columns + column;
            const double cellX = left + shot.pitchX * static_cast<double>(column);
            const std::optional<std::string> id =
                index < static_cast<std::int64_t>(roster.size()) ? roster[static_cast<std::size_t>(index)] : std::nullopt;
            shot.cards.push_back({index, id, cellX + shot.pitchX * kComposedCardInset, cellY,
                                  shot.pitchX * (1 - 2 * kComposedCardInset), shot.pitchY * kComposedCardBottom});
        }
    }
    return shot;
}

std::map<std::string, RgbaImage> syntheticPortraits(int count) {
    std::map<std::string, RgbaImage> portraits;
    for (int i = 0; i < count; ++i) {
        // Each portrait has its own seed, so portrait i looks the same whatever count is asked
        // for.
        Random random{static_cast<std::uint64_t>(i) * 7919 + 11};
        Canvas canvas{blankImage(140, 182)};
        canvas.fill(0, 0, 140, 182, random.uniform(20, 120), random.uniform(20, 120), random.uniform(20, 120));
        for (int k = 0; k < 12; ++k) {
            const double x = random.uniform(0, 120), y = random.uniform(0, 160);
            canvas.fill(x, y, x + random.uniform(8, 60), y + random.uniform(8, 60), random.uniform(0, 255),
                        random.uniform(0, 255), random.uniform(0, 255));
        }
        char id[32];
        // Zero-padded to three digits: index 7 gives synthetic_007.
        std::snprintf(id, sizeof id, "synthetic_%03d", i);
        portraits.emplace(id, std::move(canvas.image));
    }
    return portraits;
}

}  // namespace raid::testing
