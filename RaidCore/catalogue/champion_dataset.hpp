// The loaded champion catalogue: the resource "champions.json" decoded strictly, with
// lookups by champion id.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "catalogue/champion.hpp"
#include "common/user_facing_error.hpp"

namespace raid {

struct ChampionDataset {
    // The loader's own refusals; what() is the description shown to the user. Read and
    // decoding failures are passed on as their own errors.
    class LoadError : public UserFacingError {
    public:
        enum class Kind { unsupportedSchema, resourceMissing, duplicateChampionID };

        static LoadError unsupportedSchema(std::int64_t found);
        static LoadError resourceMissing();
        static LoadError duplicateChampionID(std::string_view id);

        Kind kind() const { return kind_; }
        std::int64_t found() const { return found_; }   // unsupportedSchema only

    private:
        LoadError(Kind kind, const std::string& description, std::int64_t found = 0)
            : UserFacingError(description), kind_(kind), found_(found) {}
        Kind kind_;
        std::int64_t found_;
    };

    static constexpr std::int64_t kSupportedSchemaVersion = 1;
    // About eight times the shipped catalogue (1 MiB): room for the game's growth, while a wrong
    // file is refused before it is read. Parsed, a JSON text takes many times its own size.
    static constexpr std::size_t kMaxFileBytes = 8u * 1024 * 1024;

    std::int64_t schemaVersion = kSupportedSchemaVersion;
    std::string datasetVersion{};   // free text
    std::vector<Champion> champions{};   // file order; ids unique in a loaded catalogue

    // The shipped catalogue from the resource folder (common/resources.hpp). Fails with
    // LoadError, with a read error (std::system_error) or with json::DecodeError.
    static ChampionDataset load();
    // The same from a named file of the program's own (the resource, a test's fixture). A file
    // a user names is read by the caller, with a reader that takes only a regular file and never
    // waits on one, and its text passed to parse().
    static ChampionDataset load(const std::filesystem::path& file);
    // The same from a catalogue file's text (at most kMaxFileBytes, which the caller checks).
    static ChampionDataset parse(std::string_view text);

    // The first champion with exactly this id, or null.
    const Champion* champion(std::string_view id) const;
    // A new map on every call: callers looking up many ids build it once.
    std::unordered_map<std::string, Champion> championsByID() const;

    friend bool operator==(const ChampionDataset&, const ChampionDataset&) = default;
};

ChampionDataset decodeChampionDataset(const json::Object& object);   // throws json::DecodeError
json::Value encode(const ChampionDataset& dataset);

// The first champion of the list with exactly this id, or null.
const Champion* findChampion(std::string_view id, const std::vector<Champion>& champions);
// One entry per id; where ids repeat, the first in list order is kept (a loaded catalogue
// never has repeats: loading refuses them).
std::unordered_map<std::string, Champion> indexChampionsByID(const std::vector<Champion>& champions);

}  // namespace raid
