// Test and benchmark helpers for the roster store: hand-made captures and catalogues, a
// logical dump of a store file, a second connection that blocks writers, and large captures
// spread over many champions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "account/account_snapshot.hpp"
#include "catalogue/champion_dataset.hpp"
#include "store/sqlite_connection.hpp"

namespace vq::testing {

// A plain captured copy: no gear, no optional parts.
raid::AccountChampion capturedCopy(std::string instanceID, std::string championID, std::int64_t rank = 6,
                                   std::int64_t level = 60);

// A complete real (not sample) capture of these copies, valid as of capturedAt.
raid::AccountSnapshot capture(std::string accountID, std::string revision, double capturedAt,
                              std::vector<raid::AccountChampion> copies);

// Catalogue champions with these ids and nothing else.
raid::ChampionDataset catalogueOf(const std::vector<std::string>& ids);

// Every row of every table of the file, read through a connection of its own: equal dumps
// mean equal stored contents, byte for byte.
std::string databaseDump(const std::filesystem::path& file);
// One row of that dump: every stored value of the row, quoted; empty when there is no such row.
std::string storedRow(const std::filesystem::path& file, const std::string& table, std::int64_t rowid);

// `sql` run on the closed store file by another program, with `table`'s declared types lifted
// for it, as a file edited by hand may hold any value in any column; the table's schema is put
// back afterwards.
void editAnyKind(const std::filesystem::path& file, const std::string& table, const std::string& sql);

// A second connection inside a write transaction: every other writer is refused until it
// ends (rolled back when the object goes). File permissions cannot do this for root.
sqlite::Connection holdWriteLock(const std::filesystem::path& file);

// The seeded generator's capture with its copies spread over `champions` catalogue champions
// (copy i belongs to "champion_<i mod champions>", as in syntheticChampions) and dated `at`.
raid::AccountSnapshot spreadCapture(std::size_t copies, std::size_t champions, double at, std::uint64_t seed = 1);

}  // namespace vq::testing
