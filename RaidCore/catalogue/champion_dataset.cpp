#include "catalogue/champion_dataset.hpp"

#include <cerrno>
#include <fstream>
#include <sstream>
#include <system_error>
#include <unordered_set>

#include "common/resources.hpp"
#include "json/json.hpp"
#include "json/json_lists.hpp"

namespace raid {

namespace {

constexpr std::string_view kFileName = "champions.json";
// About eight times the shipped catalogue's 33,000 values, as for its size: a file within the
// size bound may still be dense in values ("[0,0,...]"), each a tree node many times its two
// bytes, and is refused before it is parsed.
constexpr std::size_t kMaxValues = 262'144;

std::string readCatalogueFile(const std::filesystem::path& file) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error) throw std::system_error(error, "champions.json could not be read");
    if (size > ChampionDataset::kMaxFileBytes) throw std::system_error(std::make_error_code(std::errc::file_too_large),
                                                      "champions.json could not be read");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::system_error(errno ? errno : EIO, std::generic_category(), "champions.json could not be read");
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    if (in.gcount() != static_cast<std::streamsize>(size))
        throw std::system_error(EIO, std::generic_category(), "champions.json could not be read");
    return text;
}

}  // namespace

ChampionDataset::LoadError ChampionDataset::LoadError::unsupportedSchema(std::int64_t found) {
    return LoadError(Kind::unsupportedSchema,
                     "champions.json schemaVersion " + std::to_string(found) + " != supported " +
                         std::to_string(kSupportedSchemaVersion),
                     found);
}

ChampionDataset::LoadError ChampionDataset::LoadError::resourceMissing() {
    return LoadError(Kind::resourceMissing, "champions.json missing from RaidCore bundle; run tools/validate_dataset");
}

ChampionDataset::LoadError ChampionDataset::LoadError::duplicateChampionID(std::string_view id) {
    return LoadError(Kind::duplicateChampionID,
                     "champions.json lists the champion id \"" + std::string(id) + "\" more than once");
}

ChampionDataset ChampionDataset::load() {
    const auto file = resourceFile(kFileName);
    if (!file) throw LoadError::resourceMissing();
    return load(*file);
}

ChampionDataset ChampionDataset::load(const std::filesystem::path& file) { return parse(readCatalogueFile(file)); }

ChampionDataset ChampionDataset::parse(std::string_view text) {
    ChampionDataset dataset = decodeChampionDataset(json::asObject(json::parse(text, {.maxValues = kMaxValues}), "champions.json"));
    // Examined only after decoding: a future file that does not decode fails as undecodable.
    if (dataset.schemaVersion != kSupportedSchemaVersion) throw LoadError::unsupportedSchema(dataset.schemaVersion);
    std::unordered_set<std::string_view> ids;
    ids.reserve(dataset.champions.size());
    for (const Champion& c : dataset.champions)
        if (!ids.insert(c.id).second) throw LoadError::duplicateChampionID(c.id);
    return dataset;
}

const Champion* ChampionDataset::champion(std::string_view id) const { return findChampion(id, champions); }

std::unordered_map<std::string, Champion> ChampionDataset::championsByID() const {
    return indexChampionsByID(champions);
}

ChampionDataset decodeChampionDataset(const json::Object& o) {
    ChampionDataset dataset;
    dataset.schemaVersion = json::requiredInt64(o, "schemaVersion");
    dataset.datasetVersion = json::requiredString(o, "datasetVersion");
    const json::Array& champions = json::requiredArray(o, "champions");
    dataset.champions.reserve(champions.size());
    for (std::size_t i = 0; i < champions.size(); ++i) {
        try {
            dataset.champions.push_back(decodeChampion(json::asObject(champions[i], "champions")));
        } catch (const json::DecodeError& e) {
            // Name the champion, so one bad value among hundreds can be found.
            std::string where = "Champion " + std::to_string(i + 1);
            if (champions[i].type() == json::Type::object)
                if (const json::Value* id = champions[i].object().find("id"); id && id->type() == json::Type::string)
                    where += " (\"" + id->string() + "\")";
            throw json::DecodeError(where + ": " + e.what());
        }
    }
    return dataset;
}

json::Value encode(const ChampionDataset& dataset) {
    json::Object o;
    o.add("schemaVersion", dataset.schemaVersion);
    o.add("datasetVersion", dataset.datasetVersion);
    o.add("champions", json::encodeEach(dataset.champions));
    return o;
}

const Champion* findChampion(std::string_view id, const std::vector<Champion>& champions) {
    for (const Champion& c : champions)
        if (c.id == id) return &c;
    return nullptr;
}

std::unordered_map<std::string, Champion> indexChampionsByID(const std::vector<Champion>& champions) {
    std::unordered_map<std::string, Champion> index;
    index.reserve(champions.size());
    for (const Champion& c : champions) index.try_emplace(c.id, c);
    return index;
}

}  // namespace raid
