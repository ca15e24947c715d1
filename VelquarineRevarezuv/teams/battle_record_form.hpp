// The battle record sheet's form, apart from its widgets: what the player writes down about one
// attempt with one team, how the typed texts are read, what changing the outcome does to the
// other answers, the lines that describe the team, and the save that turns the form into one
// stored battle record. Every answer but the goal may stay blank; blank answers are stored as
// absent.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "battle/team_battle_evidence.hpp"
#include "store/roster_store.hpp"

namespace vq {

// A three-way answer, saved as an absent, true or false flag.
enum class BattleAnswer { unknown, yes, no };
inline constexpr BattleAnswer kAllBattleAnswers[] = {BattleAnswer::unknown, BattleAnswer::yes, BattleAnswer::no};
std::string_view title(BattleAnswer answer);   // "Unknown", "Yes", "No"
std::optional<bool> flag(BattleAnswer answer);
BattleAnswer battleAnswer(std::optional<bool> flag);

inline constexpr std::string_view kBattleGoalSentence =
    "Add a goal first, such as \"most damage\" or \"reach the turn limit\".";
inline constexpr std::string_view kBossTurnsSentence = "Boss turns must be a whole number, or left blank.";
inline constexpr std::string_view kBattleNumberSentence = "Enter a number like 31.5, or leave the field blank.";
inline constexpr std::string_view kPlayerEnteredSource = "Player-entered result";

// Blank is absent; otherwise a finite number as C reads it in the C locale, or
// AccountSnapshotError with kBattleNumberSentence.
std::optional<double> optionalBattleNumber(std::string_view text);

// The fields the sheet shows for a content beyond those every content has.
bool showsBossTurns(raid::GameContent content);       // Clan Boss and Hydra
bool showsTurnLimitAnswer(raid::GameContent content);   // Clan Boss

// One member of the team as the sheet lists it.
struct BattleMemberLines {
    std::string title;                     // the name, " · Leader" for the leader
    std::optional<std::string> notSynced;  // the orange caption of a member without a captured copy
    std::string copyLine;                  // "Game copy … · Level 60 · 6 stars"
    std::string statsLine;                 // "SPD 180.00 · HP 20000 · DEF 1200"

    friend bool operator==(const BattleMemberLines&, const BattleMemberLines&) = default;
};
std::vector<BattleMemberLines> battleMemberLines(const raid::TeamBattleSetup& setup);
// The difficulties, arena strategy and boss affinity that are present, joined by " · ".
std::string setupSummary(const raid::TeamBattleSetup& setup);

struct BattleRecordForm {
    raid::TeamBattleSetup setup;
    raid::TeamBattleEvidence::Outcome outcome = raid::TeamBattleEvidence::Outcome::completed;
    std::string goal;
    BattleAnswer goalMet = BattleAnswer::unknown;
    std::string damage;     // millions
    std::string duration;   // seconds
    std::string bossTurns;
    BattleAnswer reachedTurnLimit = BattleAnswer::unknown;
    BattleAnswer fullAuto = BattleAnswer::unknown;
    std::string encounterNote;
    std::string presetNote;
    std::string failureReason;
    std::string source{kPlayerEnteredSource};
    bool confirmedSetup = false;
    double recordedAt = 0;   // seconds since 1970: when the sheet opened, until the player sets it
    std::optional<std::string> error;

    static BattleRecordForm make(raid::TeamBattleSetup setup, double now);

    // A new outcome (not the first): strategy failed turns a "yes" goal into "no"; interrupted
    // forgets whether the goal and the turn limit were met.
    void setOutcome(raid::TeamBattleEvidence::Outcome newOutcome);
    // "Result notes (optional)" for a completed battle, else "Failure or interruption reason".
    std::string failureReasonLabel() const;

    // The record the answers make under `id`: the goal and number checks, then the record's
    // own (fingerprints and rules). Throws AccountSnapshotError with the sentence to show.
    raid::TeamBattleEvidence evidence(const std::string& id) const;
    // Makes the record under a fresh id, inserts it into `store` and saves. On any failure
    // rolls the store back, sets `error` and returns false; the answers stay as typed.
    bool saveAttempt(RosterStore& store);
};

}  // namespace vq
