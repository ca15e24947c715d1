// Battle records on arbitrary bytes, read as an exported record is read: reading may refuse,
// never crash. A record that reads writes back to bytes that read as the same record, and
// recording it anew changes nothing. Any document that decodes as the player's draft goes
// through recording, which fills in the fingerprints; whatever it accepts must take the same
// round trip. Seeds: fuzz/battle_evidence_corpus (recorded attempts and drafts).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "account/account_snapshot_error.hpp"
#include "battle/team_battle_evidence.hpp"
#include "json/json.hpp"

namespace {

using raid::TeamBattleEvidence;

void roundTrip(const TeamBattleEvidence& evidence) {
    std::string written;
    try {
        written = evidence.encoded();
    } catch (const raid::AccountSnapshotError& refusal) {
        // Indented text may outgrow the limit the compact input kept; nothing else may refuse.
        if (refusal.what() != std::string(raid::kBattleRecordTooLargeSentence)) std::abort();
        return;
    }
    // A record written by the program always reads back: a refusal here escapes and is a crash.
    const TeamBattleEvidence again = TeamBattleEvidence::decode(written);
    if (!(again == evidence) || again.encoded() != written) std::abort();
    if (!(TeamBattleEvidence::record(again) == again)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        roundTrip(TeamBattleEvidence::decode(bytes));
    } catch (const raid::AccountSnapshotError&) {
    } catch (const json::DecodeError&) {
    }

    if (bytes.size() > TeamBattleEvidence::kSizeLimit) return 0;
    TeamBattleEvidence draft;
    try {
        draft = raid::decodeTeamBattleEvidence(json::asObject(json::parse(bytes), "battle record"));
    } catch (const json::DecodeError&) {
        return 0;
    }
    TeamBattleEvidence recorded;
    try {
        recorded = TeamBattleEvidence::record(draft);
    } catch (const raid::AccountSnapshotError&) {
        return 0;
    }
    roundTrip(recorded);
    return 0;
}
