// velquarine-tool roster: the capture importer on a roster store, and what the store holds.
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "account/account_coding.hpp"
#include "capture_arguments.hpp"
#include "catalogue/champion_dataset.hpp"
#include "commands.hpp"
#include "plain_text.hpp"
#include "common/application_folder.hpp"
#include "common/uuid.hpp"
#include "json/json.hpp"
#include "json_output.hpp"
#include "json/json_lists.hpp"
#include "store/capture_importer.hpp"
#include "store/roster_store.hpp"
#include "store/stored_limits.hpp"
#include "store/synced_copies_data.hpp"

namespace vqtool {

namespace {

struct RosterArguments {
    std::optional<std::string> file;   // import only
    std::optional<std::filesystem::path> dataDir;
    std::optional<double> now;
    bool allowSample = false;
    bool json = false;
};

RosterArguments parseRosterArguments(const Args& args, bool importing) {
    RosterArguments a;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const auto value = [&]() -> const std::string& {
            if (i + 1 == args.size()) throw UsageError{arg + " needs a value"};
            return args[++i];
        };
        if (arg == "--data-dir" && !a.dataDir) {
            a.dataDir = value();
        } else if (importing && arg == "--now" && !a.now) {
            a.now = parseSeconds(value());
        } else if (importing && arg == "--allow-sample") {
            a.allowSample = true;
        } else if (!importing && arg == "--json") {
            a.json = true;
        } else if (arg.starts_with("--")) {
            throw UsageError{"unknown or repeated option " + arg};
        } else if (importing && !a.file) {
            a.file = arg;
        } else {
            throw UsageError{"unexpected argument \"" + arg + "\""};
        }
    }
    if (importing && !a.file) throw UsageError{"no capture file given"};
    return a;
}

// Listing only reads: a store in a folder this user cannot write still lists, and a folder
// without a store lists an empty roster without making one. No window waits on a command, so
// it waits longer than the application for another program's save to reach a slow disk.
vq::RosterStore::Options storeOptions(bool readOnly) { return {.busyTimeoutMilliseconds = 15000, .readOnly = readOnly}; }

// The folder of the store: DIR, which must exist, or the application folder (made for an import).
std::filesystem::path storeFolder(const RosterArguments& a, bool readOnly) {
    if (!a.dataDir) return readOnly ? raid::requiredApplicationFolderPath() : raid::ensureApplicationFolder();
    std::error_code unseen;
    const std::filesystem::file_type type = std::filesystem::status(*a.dataDir, unseen).type();
    if (type == std::filesystem::file_type::not_found || type == std::filesystem::file_type::none)
        throw std::runtime_error("The folder \"" + a.dataDir->string() + "\" does not exist.");
    if (type != std::filesystem::file_type::directory)
        throw std::runtime_error("The path \"" + a.dataDir->string() + "\" is not a folder.");
    return *a.dataDir;
}

std::unique_ptr<vq::RosterStore> openStore(const RosterArguments& a, bool readOnly) {
    return vq::RosterStore::openInFolder(storeFolder(a, readOnly), storeOptions(readOnly));
}

struct AppliedImport {
    bool applied = false;
    vq::ImportChanges changes;
};

// An import into a folder without a store: the new store is made beside the place it belongs, under
// a name of its own, and takes that place only once the import went through, so that a refused
// import leaves no store behind. Nothing when another program made the store meanwhile: the
// import then goes into that store as into any other.
std::optional<AppliedImport> importIntoNewStore(const raid::AccountSnapshot& snapshot, const std::filesystem::path& folder,
                                                const raid::ChampionDataset& catalogue, bool allowSample, double now) {
    const std::filesystem::path file = folder / vq::RosterStore::kFileName;
    const std::filesystem::path aside = folder / ("." + std::string(vq::RosterStore::kFileName) + "-" + raid::randomUUID());
    const auto removeAside = [&] {
        std::error_code ignored;
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(aside.string() + suffix, ignored);
    };
    AppliedImport result;
    try {
        // Closed at the end of this scope, the store's log folded into its one file.
        const auto store = vq::RosterStore::open(aside, storeOptions(false));
        result.applied = vq::importCapturedRoster(snapshot, *store, catalogue, allowSample, now, &result.changes);
    } catch (...) {
        removeAside();
        throw;
    }
    // Never over a store another program made meanwhile; a file system without renames that
    // refuse to replace takes a second name of the same file instead.
    bool placed = ::renameat2(AT_FDCWD, aside.c_str(), AT_FDCWD, file.c_str(), RENAME_NOREPLACE) == 0;
    int error = errno;
    if (!placed && error != EEXIST) {
        placed = ::link(aside.c_str(), file.c_str()) == 0;
        error = errno;
    }
    removeAside();
    if (placed) return result;
    if (error == EEXIST) return std::nullopt;
    throw vq::StoreError(vq::kStoreUnwritableSentence, "the new store could not take its name: " + file.string());
}

std::string joined(const std::vector<std::string>& items, const char* separator = ",") {
    std::string text;
    for (const auto& item : items) text += (text.empty() ? "" : separator) + item;
    return text;
}

constexpr const char* kNotRead = "(not read)";

// A stored date that is no number of seconds (see dateJson) lists as not read.
std::string seconds(double value) { return std::isfinite(value) ? json::write(json::Value(value)) : kNotRead; }

// The values of one row or record that the store left in the file: the plain listing shows each
// as not read, never as what the row object holds in its place (a stand-in text, a default).
struct NotRead {
    std::vector<vq::WithheldValue> withheld;

    bool operator()(std::string_view column) const {
        return std::any_of(withheld.begin(), withheld.end(), [&](const auto& w) { return w.column == column; });
    }
    std::string or_(std::string_view column, std::string value) const { return (*this)(column) ? kNotRead : value; }
};

int importRoster(const Args& args) {
    const RosterArguments a = parseRosterArguments(args, true);
    const std::string bytes = readCaptureFile(*a.file);
    const double now = a.now.value_or(raid::currentCaptureTime());
    try {
        const raid::AccountSnapshot snapshot = raid::AccountCoding::decode(bytes, now);
        const raid::ChampionDataset catalogue = raid::ChampionDataset::load();
        const std::filesystem::path folder = storeFolder(a, false);
        std::optional<AppliedImport> imported;
        std::error_code unseen;
        if (std::filesystem::symlink_status(folder / vq::RosterStore::kFileName, unseen).type() ==
            std::filesystem::file_type::not_found)
            imported = importIntoNewStore(snapshot, folder, catalogue, a.allowSample, now);
        if (!imported) {
            const auto store = vq::RosterStore::openInFolder(folder, storeOptions(false));
            imported.emplace();
            imported->applied = vq::importCapturedRoster(snapshot, *store, catalogue, a.allowSample, now, &imported->changes);
        }
        const vq::ImportChanges& changes = imported->changes;
        if (!imported->applied) {
            std::cout << "The roster already holds revision " << visibleText(snapshot.revision) << "; nothing changed.\n";
            return 0;
        }
        std::cout << "imported revision " << visibleText(snapshot.revision) << " of " << visibleText(snapshot.accountName)
                  << " (" << visibleText(snapshot.accountID) << ")"
                  << (changes.linkedAccount ? ", now linked to this roster" : "") << '\n'
                  << "new champions: " << changes.newChampions.size()
                  << (changes.newChampions.empty() ? "" : " (" + visibleText(joined(changes.newChampions, ", ")) + ")") << '\n'
                  << "rows updated: " << changes.updatedRows << '\n'
                  << "copies: " << changes.copiesAdded << " added, " << changes.copiesReturned << " returned, "
                  << changes.copiesGone << " gone\n";
        return 0;
    } catch (const raid::AccountSnapshotError& e) {
        return refuse(e.what());
    } catch (const json::DecodeError& e) {
        return refuse(e.what());
    }
}

// A stored text as JSON can carry it: the store keeps whatever bytes a text was given.
std::string jsonText(std::string_view text) { return utf8Text(text); }

std::optional<std::string> optionalJsonText(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return jsonText(*text);
}

// A value the store left in the file unread, in place of the field: what kind of value it is
// and how long, never as text that could be stored text.
json::Value withheldJson(const vq::WithheldValue& value) {
    json::Object o;
    o.add("withheld", true);
    o.add("storedAs", std::string(value.storedAs));
    json::addOptional(o, "bytes", value.bytes);
    return o;
}

// Each value left in the file in place of its field.
void markWithheld(json::Object& o, const std::vector<vq::WithheldValue>& withheld) {
    for (const vq::WithheldValue& value : withheld) {
        const std::string key(value.column);
        std::erase_if(o.members(), [&](const json::Object::Member& member) {
            return member.first == key || (key == "syncedCopiesData" && member.first == "syncedCopies");
        });
        o.add(key, withheldJson(value));
    }
}

// SQLite keeps a REAL of 9e999 as infinity, which no JSON number and no date can be: such a date
// lists as a value not read, in the form of the store's other withheld values, instead of failing
// the whole list.
json::Value dateJson(double value) {
    if (std::isfinite(value)) return value;
    return withheldJson({.column = "", .storedAs = "real", .bytes = std::nullopt});
}

json::Value rowJson(const vq::OwnedChampion& row, const std::vector<vq::WithheldValue>& withheld) {
    json::Object o;
    o.add("championId", jsonText(row.championId));
    o.add("rank", row.rank);
    json::addOptional(o, "level", row.level);
    o.add("addedAt", dateJson(row.addedAt));
    o.add("isPreferred", row.isPreferred);
    o.add("isLocked", row.isLocked);
    o.add("lockedContentRawValues", json::encodeStrings(row.lockedContentRawValues));
    json::Object lockedCopies;
    for (const auto& [content, index] : row.lockedCopyIndicesByContent) lockedCopies.add(content, index);
    o.add("lockedCopyIndicesByContent", std::move(lockedCopies));
    o.add("unavailableContentRawValues", json::encodeStrings(row.unavailableContentRawValues));
    o.add("copyCount", row.copyCount);
    o.add("readinessRawValue", jsonText(row.readinessRawValue));
    o.add("extraCopyReadinessRawValues", json::encodeStrings(row.extraCopyReadinessRawValues));
    json::addOptional(o, "syncAccountID", optionalJsonText(row.syncAccountID));
    if (row.syncedCopiesData) {
        // The stored copies as JSON, when they decode as copies; anything else stays text. Written
        // from the decoded copies: the stored text may hold values that no copy reads (an unknown
        // key is ignored) enough to take gigabytes as a tree of values.
        if (const auto& decoded = row.syncedBuilds().copies)
            o.add("syncedCopies", json::encodeEach(*decoded));
        else
            o.add("syncedCopiesData", jsonText(*row.syncedCopiesData));
    }
    json::addOptional(o, "syncRevision", optionalJsonText(row.syncRevision));
    markWithheld(o, withheld);
    return o;
}

int listRoster(const Args& args) {
    const RosterArguments a = parseRosterArguments(args, false);
    auto store = openStore(a, true);
    auto rows = store->fetch<vq::OwnedChampion>();
    std::sort(rows.begin(), rows.end(), [](const auto& x, const auto& y) { return x->championId < y->championId; });
    const auto states = store->fetch<vq::MacSyncState>();

    if (a.json) {
        json::Object root;
        if (states.empty()) {
            root.add("lastImport", nullptr);
        } else {
            const vq::MacSyncState& s = *states.front();
            json::Object state;
            state.add("id", jsonText(s.id));
            state.add("accountID", jsonText(s.accountID));
            state.add("accountName", jsonText(s.accountName));
            state.add("revision", jsonText(s.revision));
            state.add("capturedAt", dateJson(s.capturedAt));
            state.add("receivedAt", dateJson(s.receivedAt));
            state.add("isSample", s.isSample);
            markWithheld(state, store->withheldValues(s));
            root.add("lastImport", std::move(state));
        }
        json::Array champions;
        for (const auto& row : rows) champions.push_back(rowJson(*row, store->withheldValues(*row)));
        root.add("champions", std::move(champions));
        std::cout << jsonOutput(std::move(root)) << '\n';
        return 0;
    }

    if (states.empty()) {
        std::cout << "last import: none, the roster is not linked to an account\n";
    } else {
        const vq::MacSyncState& s = *states.front();
        const NotRead notRead{store->withheldValues(s)};
        std::cout << "last import: revision " << notRead.or_("revision", visibleText(s.revision)) << " of "
                  << notRead.or_("accountName", visibleText(s.accountName)) << " ("
                  << notRead.or_("accountID", visibleText(s.accountID))
                  << (notRead("isSample") ? ", sample: (not read)" : s.isSample ? ", sample" : "")
                  << "), captured at " << notRead.or_("capturedAt", seconds(s.capturedAt)) << ", imported at "
                  << notRead.or_("receivedAt", seconds(s.receivedAt)) << '\n';
    }
    std::cout << rows.size() << (rows.size() == 1 ? " champion\n" : " champions\n");
    for (const auto& row : rows) {
        const NotRead notRead{store->withheldValues(*row)};
        std::int64_t present = 0;
        std::vector<std::string> ratings;
        for (std::int64_t i = 0; i < row->effectiveCopyCount(); ++i) {
            present += row->isSyncedCopyPresent(i);
            ratings.emplace_back(vq::rawValue(row->effectiveReadiness(i)));
        }
        const bool ratingsRead = !notRead("readinessRawValue") && !notRead("extraCopyReadinessRawValues");
        std::cout << notRead.or_("championId", visibleText(row->championId)) << ": rank " << notRead.or_("rank", std::to_string(row->rank))
                  << ", level " << notRead.or_("level", row->level ? std::to_string(*row->level) : "-") << ", "
                  << notRead.or_("syncedCopiesData", std::to_string(present)) << " of "
                  << notRead.or_("copyCount", std::to_string(row->effectiveCopyCount())) << " copies present, rated "
                  << (ratingsRead ? joined(ratings) : kNotRead);
        if (notRead("isPreferred")) std::cout << ", preferred: " << kNotRead;
        else if (row->isPreferred) std::cout << ", preferred";
        if (notRead("lockedContentRawValues") || notRead("lockedCopyIndicesByContent")) std::cout << ", locks: " << kNotRead;
        else if (!row->lockedContentRawValues.empty()) std::cout << ", locked for " << visibleText(joined(row->lockedContentRawValues));
        if (notRead("unavailableContentRawValues")) std::cout << ", unavailability: " << kNotRead;
        else if (!row->unavailableContentRawValues.empty())
            std::cout << ", unavailable for " << visibleText(joined(row->unavailableContentRawValues));
        if (notRead("syncAccountID")) std::cout << ", account link: " << kNotRead;
        else if (!row->syncAccountID) std::cout << ", entered by hand";
        std::cout << '\n';
    }
    return 0;
}

}  // namespace

int roster(const Args& args) {
    if (args.empty()) throw UsageError{"roster needs import or list"};
    const Args rest(args.begin() + 1, args.end());
    if (args[0] == "import") return importRoster(rest);
    if (args[0] == "list") return listRoster(rest);
    throw UsageError{"unknown roster command \"" + args[0] + "\""};
}

}  // namespace vqtool
