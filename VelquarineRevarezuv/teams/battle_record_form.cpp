/*
 * Turns the battle record sheet's typed answers into one stored battle record, and builds the text
 * lines that describe the fielded team. `make` seeds a form with the setup and the time the sheet
 * opened, and `setOutcome` keeps the dependent answers consistent as the player changes the
 * outcome. `evidence` checks the goal, parses the boss turns, damage and duration texts, then
 * hands the draft to `TeamBattleEvidence::record` for the record's own rules. Every refusal
 * travels as an `AccountSnapshotError` carrying the sentence to show. `saveAttempt` catches that
 * or any store failure, rolls the store back and keeps the message in `error`.
 */
#include "teams/battle_record_form.hpp"

#include <charconv>

#include "account/account_snapshot_error.hpp"
#include "champions/champion_vocabulary.hpp"
#include "clanboss/bounded_text.hpp"
#include "common/uuid.hpp"
#include "teams/encounter_form.hpp"

namespace vq {

namespace {

using Outcome = raid::TeamBattleEvidence::Outcome;

// Every refusal uses this one exception type, so `saveAttempt`'s single catch turns its sentence
// into `error`.
[[noreturn]] void refuseBattleForm(std::string_view sentence) { throw raid::AccountSnapshotError(std::string(sentence)); }

// A stat with fixed decimals, whatever the process's C locale; an absent stat shows as 0.
std::string fixedStatText(std::optional<double> value, int decimals) {
    // Fixed notation of the largest double needs 309 integer digits, so 400 leaves room for a
    // sign, the point and the decimals.
    char text[400];
    // `to_chars` writes no terminator, so the string below ends at `written.ptr`; for example,
    // 171.256 with 2 decimals gives "171.26", and an absent HP with 0 decimals gives "0".
    const auto written = std::to_chars(text, text + sizeof text, value.value_or(0.0), std::chars_format::fixed, decimals);
    return std::string(text, written.ptr);
}

// An optional sign and ASCII digits within 64 bits; blank is absent.
std::optional<std::int64_t> parseBossTurnCount(std::string_view text) {
    try {
        // Any whole-number refusal is replaced by the boss-turns sentence. "0" and "-3" pass here
        // and are refused later by the record's own rules.
        return parseWholeNumber(text);
    } catch (const raid::AccountSnapshotError&) {
        refuseBattleForm(kBossTurnsSentence);
    }
}

}  // namespace

std::string_view title(BattleAnswer answer) {
    switch (answer) {
        case BattleAnswer::unknown: return "Unknown";
        case BattleAnswer::yes: return "Yes";
        case BattleAnswer::no: return "No";
    }
    // Reached only for a value outside the three enumerators; the caller then gets an empty view.
    return {};
}

std::optional<bool> flag(BattleAnswer answer) {
    // `unknown` maps to absent, `yes` to true and `no` to false; `battleAnswer` below is the exact
    // inverse, so a round trip keeps the answer.
    if (answer == BattleAnswer::unknown) return std::nullopt;
    return answer == BattleAnswer::yes;
}

BattleAnswer battleAnswer(std::optional<bool> flag) {
    if (!flag) return BattleAnswer::unknown;
    return *flag ? BattleAnswer::yes : BattleAnswer::no;
}

std::optional<double> optionalBattleNumber(std::string_view text) {
    // Whitespace-only text counts as absent rather than refused. Anything else must read as
    // finite, so "31,5", "nan" and "0x10" are refused, while "-2" passes here and is left to the
    // record.
    if (raid::trimWhiteSpaceAndLineBreaks(text).empty()) return std::nullopt;
    const auto value = readFiniteNumber(text);
    if (!value) refuseBattleForm(kBattleNumberSentence);
    return value;
}

bool showsBossTurns(raid::GameContent content) {
    return content == raid::GameContent::clanBoss || content == raid::GameContent::hydra;
}

bool showsTurnLimitAnswer(raid::GameContent content) { return content == raid::GameContent::clanBoss; }

std::vector<BattleMemberLines> battleMemberLines(const raid::TeamBattleSetup& setup) {
    std::vector<BattleMemberLines> lines;
    for (const raid::TeamBattleMember& member : setup.members) {
        BattleMemberLines line;
        line.title = member.champion.name;
        // With no `leaderID`, no member gets the leader suffix.
        if (setup.leaderID && member.champion.id == *setup.leaderID) line.title += " \u00b7 Leader";
        // A member without a captured copy gets only the caption; `copyLine` and `statsLine` stay
        // empty.
        if (!member.capturedCopy) {
            line.notSynced = "Not synced, so gear and skill upgrades aren't saved with this result.";
        } else {
            const raid::AccountChampion& copy = *member.capturedCopy;
            line.copyLine = "Game copy " + copy.instanceID + " \u00b7 Level " + std::to_string(copy.level) + " \u00b7 " +
                            std::to_string(copy.rank) + " stars";
            // Speed keeps two decimals; HP and DEF are whole numbers.
            line.statsLine = "SPD " + fixedStatText(copy.stats.speed, 2) + " \u00b7 HP " + fixedStatText(copy.stats.hp, 0) +
                             " \u00b7 DEF " + fixedStatText(copy.stats.defense, 0);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string setupSummary(const raid::TeamBattleSetup& setup) {
    std::vector<std::string> labels;
    if (setup.clanBossDifficulty) labels.emplace_back(raid::title(*setup.clanBossDifficulty));
    if (setup.dungeonDifficulty) labels.emplace_back(raid::title(*setup.dungeonDifficulty));
    if (setup.arenaStrategy) labels.emplace_back(raid::title(*setup.arenaStrategy));
    if (setup.bossAffinity) labels.emplace_back(displayName(*setup.bossAffinity));
    std::string summary;
    // The separator goes only between labels, so one label stands alone and no labels give an
    // empty summary.
    for (const std::string& label : labels) summary += (summary.empty() ? "" : " \u00b7 ") + label;
    return summary;
}

// Only the setup and the time are set; every answer keeps its member default, including the
// player-entered source.
BattleRecordForm BattleRecordForm::make(raid::TeamBattleSetup setup, double now) {
    BattleRecordForm form;
    form.setup = std::move(setup);
    form.recordedAt = now;
    return form;
}

void BattleRecordForm::setOutcome(Outcome newOutcome) {
    outcome = newOutcome;
    // Only a "yes" is downgraded, and the turn-limit answer is left alone; "no" and "unknown" stay
    // as they are. Switching back to completed restores nothing.
    if (outcome == Outcome::strategyFailed && goalMet == BattleAnswer::yes) goalMet = BattleAnswer::no;
    if (outcome == Outcome::interrupted) {
        goalMet = BattleAnswer::unknown;
        reachedTurnLimit = BattleAnswer::unknown;
    }
}

std::string BattleRecordForm::failureReasonLabel() const {
    return outcome == Outcome::completed ? "Result notes (optional)" : "Failure or interruption reason";
}

raid::TeamBattleEvidence BattleRecordForm::evidence(const std::string& id) const {
    // The goal is checked trimmed but stored as typed. Because it is checked first, a blank goal
    // is reported ahead of any number error.
    if (raid::trimWhiteSpaceAndLineBreaks(goal).empty()) refuseBattleForm(kBattleGoalSentence);
    raid::TeamBattleEvidence draft;
    // Parse order sets which sentence wins when several fields are bad: boss turns, then damage,
    // then duration.
    draft.bossTurns = parseBossTurnCount(bossTurns);
    draft.id = id;
    draft.recordedAt = recordedAt;
    draft.setup = setup;
    draft.outcome = outcome;
    draft.goal = goal;
    draft.goalMet = flag(goalMet);
    // Entered in millions; the record holds the plain total.
    if (const auto millions = optionalBattleNumber(damage)) draft.damage = *millions * 1000000.0;
    draft.durationSeconds = optionalBattleNumber(duration);
    draft.reachedTurnLimit = flag(reachedTurnLimit);
    draft.fullAuto = flag(fullAuto);
    draft.encounterNote = encounterNote;
    draft.presetNote = presetNote;
    draft.failureReason = failureReason;
    draft.source = source;
    draft.confirmedSetup = confirmedSetup;
    // The record applies its own rules here; the tests expect it to refuse zero or negative turns,
    // negative damage, zero duration and a failure without a reason.
    return raid::TeamBattleEvidence::record(std::move(draft));
}

bool BattleRecordForm::saveAttempt(RosterStore& store) {
    try {
        // A fresh UUID on each call means identical answers saved twice become two separate
        // records.
        auto stored = std::make_shared<TeamFeedback>(TeamFeedback::forAttempt(evidence(raid::randomUUID())));
        store.insert(std::move(stored));
        // If `save` throws, the insert is still pending in the store, and the rollback below
        // discards it.
        store.save();
    } catch (const std::exception& failure) {
        try {
            // A failing rollback is swallowed, so `error` keeps the first failure's message.
            store.rollback();
        } catch (const std::exception&) {
            // The store keeps what it last saved; the save's own sentence is the one to show.
        }
        error = failure.what();
        return false;
    }
    // A success clears the message left by an earlier failed attempt.
    error.reset();
    return true;
}

}  // namespace vq
