/*
 * Turns a folder of PNG champion portraits into a reference database. Each file name is matched to
 * a catalogue champion by its folded name tokens, and each matched picture is decoded; a picture
 * that repeats an earlier one of the same champion is skipped. For each remaining portrait and
 * each of the two grid templates, portraitWindows cuts one window per reference placement, and
 * each window's descriptor print becomes one reference. Files are taken in sorted name order, and
 * referencesText writes the result as sorted, indented JSON.
 */
#include "reference_generator.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

#include "catalogue/text_folding.hpp"
#include "common/resources.hpp"
#include "rosterscan/imaging/image_decoding.hpp"
#include "rosterscan/imaging/portrait_descriptor.hpp"
#include "rosterscan/roster_grid_template.hpp"
#include "roster_card_model.hpp"

namespace refgen {

namespace {

namespace fs = std::filesystem;

// Joins the search tokens with nothing between them, so separators do not count: the tests'
// "Crypt-King Graal" and "Crypt King Graal" give the same key.
std::string nameKey(std::string_view name) {
    std::string key;
    for (const std::string& token : raid::searchTokens(name)) key += token;
    return key;
}

std::string readFile(const fs::path& path) {
    // When readFileAtMost gives nothing, the whole generation stops with an exception naming the
    // path; no note is left and no partial result is returned.
    auto text = raid::readFileAtMost(path, raid::kMaxImageFileBytes);
    if (!text) throw std::runtime_error("cannot read " + path.string());
    return std::move(*text);
}

// The portrait rectangle of each template, by the name its prints carry.
struct TemplatePrint {
    std::string name;
    raid::RosterScanGrid grid;
};

// Both lookups are dereferenced without a check, so the catalog must have both templates; "11x5"
// and "13x8" become the middle part of each reference's name.
std::vector<TemplatePrint> templates() {
    return {{"11x5", *raid::RosterGridTemplateCatalog::gridTemplate(2.0)},
            {"13x8", *raid::RosterGridTemplateCatalog::gridTemplate(1.5)}};
}

}  // namespace

std::string championForPortrait(std::string_view fileName, const std::vector<raid::Champion>& champions) {
    // Everything before the last dot; with no dot, rfind gives npos and the whole name is kept.
    // For example, "Crypt-King_Graal.png" becomes "Crypt-King Graal".
    std::string stem(fileName.substr(0, fileName.rfind('.')));
    std::replace(stem.begin(), stem.end(), '_', ' ');
    const std::string key = nameKey(stem);
    // The first champion with an equal key wins. An empty key, as "_.png" gives, matches nothing,
    // so the result is empty.
    for (const raid::Champion& champion : champions)
        if (!key.empty() && nameKey(champion.name) == key) return champion.id;
    return {};
}

Generated generateReferences(const fs::path& avatarFolder, const std::vector<raid::Champion>& champions) {
    std::vector<std::string> files;
    // The scan is not recursive, and the extension must be exactly ".png".
    for (const auto& entry : fs::directory_iterator(avatarFolder))
        if (entry.is_regular_file() && entry.path().extension() == ".png") files.push_back(entry.path().filename().string());
    // Sorting fixes the order of the references and so of the written file, whatever order the
    // directory gives.
    std::sort(files.begin(), files.end());

    Generated generated;
    generated.database.schemaVersion = raid::RosterScanReferenceDatabase::supportedSchemaVersion;
    generated.database.featurePrintRevision = raid::PortraitDescriptor::kRevision;
    // Repeats are looked for only among one champion's portraits, so the same picture under two
    // champions yields prints for both.
    std::map<std::string, std::vector<std::vector<std::uint8_t>>> pixelsSeen;   // champion → portraits kept
    const auto grids = templates();
    for (const std::string& file : files) {
        const std::string id = championForPortrait(file, champions);
        if (id.empty()) {
            generated.notes.push_back(file + ": no catalogue champion of that name");
            continue;
        }
        const std::string bytes = readFile(avatarFolder / file);
        const raid::RgbaImage art = raid::decodeImage({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
        auto& seen = pixelsSeen[id];
        if (std::find(seen.begin(), seen.end(), art.pixels) != seen.end()) {
            generated.notes.push_back(file + ": the same picture as an earlier portrait of " + id);
            continue;
        }
        seen.push_back(art.pixels);
        // For each file, the 11x5 prints come first and then the 13x8 ones, each set in
        // referencePlacements order; the test's index checks depend on this.
        for (const TemplatePrint& t : grids) {
            const std::vector<raid::RgbaImage> windows = portraitWindows(art, t.grid);
            for (std::size_t i = 0; i < windows.size(); ++i) {
                const auto print = raid::PortraitDescriptor::describe(windows[i]);
                generated.database.references.push_back({id, file + "/" + t.name + "/" + referencePlacements()[i].name,
                                                         raid::PortraitDescriptor::printBytes(print),
                                                         raid::PortraitDescriptor::kElementCount});
            }
        }
    }
    return generated;
}

std::string referencesText(const raid::RosterScanReferenceDatabase& database) {
    // Keys are sorted and a final newline is added, so the committed file can be compared byte for
    // byte with a regeneration.
    return json::write(raid::encode(database), {.sortKeys = true, .pretty = true}) + "\n";
}

}  // namespace refgen
