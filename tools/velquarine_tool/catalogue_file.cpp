#include "catalogue_file.hpp"

#include <sys/types.h>

#include <string>

#include "common/user_facing_error.hpp"
#include "json/json.hpp"
#include "reader/common/regular_file.hpp"

namespace vqtool {

raid::ChampionDataset loadCatalogue(const std::optional<std::filesystem::path>& file) {
    if (!file) return raid::ChampionDataset::load();
    const std::string named = "\"" + file->string() + "\"";
    // One open, judged on its descriptor: a pipe put at the path after a look by name cannot
    // make the command wait. A file whose size is already too large is refused unread.
    const auto tooLarge = [&] { return raid::UserFacingError("The catalogue file " + named + " is too large."); };
    raid::reader::RegularFile opened = raid::reader::RegularFile::open(*file);
    if (opened.status().st_size > static_cast<off_t>(raid::ChampionDataset::kMaxFileBytes)) throw tooLarge();
    std::string text;
    opened.readUpTo(text, raid::ChampionDataset::kMaxFileBytes);
    if (text.size() > raid::ChampionDataset::kMaxFileBytes) throw tooLarge();
    try {
        return raid::ChampionDataset::parse(text);
    } catch (const json::DecodeError& e) {
        throw raid::UserFacingError("The catalogue file " + named + " could not be read: " + e.what());
    } catch (const raid::ChampionDataset::LoadError& e) {
        throw raid::UserFacingError("The catalogue file " + named + " could not be read: " + e.what());
    }
}

}  // namespace vqtool
