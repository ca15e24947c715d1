// What the battle record sheet shows above its form for the lineup on screen: the attempts saved
// before (newest first; each one's details when expanded) and the count of older ratings saved
// without builds or settings; and the export of one attempt's stored bytes, unchanged, to a file.
// Nothing here fails on a damaged record: an attempt that no longer reads is shown as such and
// can still be exported byte for byte.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "battle/team_battle_evidence.hpp"
#include "store/roster_store.hpp"
#include "store/team_feedback.hpp"

namespace vq {

// Every record, newest `recordedAt` first (equal dates keep the store's order).
TeamFeedbackList newestFirst(TeamFeedbackList records);

// The records of the setup's lineup, in the given order: same content and the same sorted
// catalogue ids of the members. No other field is looked at.
TeamFeedbackList lineupRecords(const TeamFeedbackList& records, const raid::TeamBattleSetup& setup);

struct BattleRecordHistory {
    TeamFeedbackList attempts;     // with evidence bytes, readable or not
    std::int64_t olderRatings = 0;   // neither a setup fingerprint nor evidence bytes
};
BattleRecordHistory battleRecordHistory(const TeamFeedbackList& records, const raid::TeamBattleSetup& setup);

// "Saved attempts · 2"
std::string savedAttemptsHeader(std::size_t count);
// "1 older thumbs-up or thumbs-down ratings are kept. …" (the sentence has no singular form).
std::string olderRatingsText(std::int64_t count);

inline constexpr std::string_view kUnreadableAttemptText =
    "This saved attempt couldn't be read. The original data is kept and can be exported.";

// One line of an expanded attempt's details.
struct AttemptDetailLine {
    enum class Tone { primary, secondary, warning };
    std::string text;
    Tone tone = Tone::primary;

    friend bool operator==(const AttemptDetailLine&, const AttemptDetailLine&) = default;
};
// The details in their order, from the goal to the quality notes. `currentSetupFingerprint` is
// the fingerprint of the sheet's setup, absent when it cannot be made.
std::vector<AttemptDetailLine> attemptDetailLines(const raid::TeamBattleEvidence& evidence,
                                                  const std::optional<std::string>& currentSetupFingerprint);

// The name the export dialog proposes; the dialog adds the extension.
inline constexpr std::string_view kBattleRecordFileName = "velquarine-battle-record";

// Writes `bytes` to `destination` atomically (temporary file beside it, forced to storage, then
// renamed over it), exactly as given. The sentence of a failure, or nothing.
std::optional<std::string> exportBattleRecord(std::string_view bytes, const std::filesystem::path& destination);
// The same for bytes handed over in pieces, as the store streams a large one.
std::optional<std::string> exportBattleRecord(const RosterStore::StoredBytes& bytes,
                                              const std::filesystem::path& destination);

}  // namespace vq
