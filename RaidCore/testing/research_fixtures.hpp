// Captures for the Clan Boss research reports: generated copies drawn from the shipped
// catalogue, the first six being the reviewed Wixwell team and a Gnut, so a Gnut study and a
// benchmark can run on them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "account/account_snapshot.hpp"
#include "catalogue/champion_dataset.hpp"

namespace raid::testing {

// The catalogue in RaidCore/resources, loaded once.
const ChampionDataset& shippedCatalogue();

// Not marked as a sample. Valid as of kCaptureNow (capture_fixtures.hpp); the same arguments give the same capture.
// copyCount at least 6: copies 1 to 6 are vault_keeper_wixwell, lady_mikage, acrizia,
// mad_hatter, geomancer and gnut; the rest are drawn from the whole catalogue.
AccountSnapshot researchCapture(std::size_t copyCount = 300, std::uint64_t seed = 7);

}  // namespace raid::testing
