/*
 * Exercises TeamBattleEvidence through record, encoded and decode: which drafts recording accepts,
 * which hand edits to stored bytes decoding catches, where the size limit applies, and the order
 * of the quality notes. Each case starts from the completedAttempt fixture, changes one thing and
 * records it again, so a failure points at that single change. Refusals are matched on their exact
 * sentence, which separates the record's own rules from the setup's.
 */
#include "battle/team_battle_evidence.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "account/account_snapshot_error.hpp"
#include "json/json.hpp"
#include "testing/battle_fixtures.hpp"

namespace raid {
namespace team_battle_evidence_test {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;
using ::testing::StrEq;
using ::testing::ThrowsMessage;
using Outcome = TeamBattleEvidence::Outcome;
using testing::completedAttempt;

std::string twoByteLetters(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "\u00e9";
    return text;
}

// The member `key` of a decoded document, which must be there.
json::Value& member(json::Value& object, std::string_view key) {
    // Linear search over the object's members; a key missing from the encoded form throws instead
    // of silently editing nothing, so a renamed field fails the test loudly.
    for (auto& [k, value] : object.object().members())
        if (k == key) return value;
    throw std::logic_error("no member " + std::string(key));
}

// The draft with the player's values changed, recorded anew.
TeamBattleEvidence recorded(void (*change)(TeamBattleEvidence&)) {
    // Captureless lambdas in the case tables convert to this function pointer; the change is
    // applied before record, so record recomputes both fingerprints from the changed draft.
    TeamBattleEvidence draft = completedAttempt();
    change(draft);
    return TeamBattleEvidence::record(draft);
}

// Each row is one rule at its boundary: 4096 goal bytes pass and 4097 fail; zero damage passes but
// zero duration and zero boss turns fail; 1,000,000 boss turns pass and 1,000,001 fail.
TEST(TeamBattleEvidence, RecordsOnlyWhatTheRulesAllow) {
    const std::string refused(kBattleRecordSentence);
    // A name for SCOPED_TRACE, one edit to the draft, and whether record must accept it.
    const struct {
        const char* name;
        void (*change)(TeamBattleEvidence&);
        bool accepted;
    } cases[] = {
        {"as entered", [](TeamBattleEvidence&) {}, true},
        {"id is no UUID", [](TeamBattleEvidence& e) { e.id = "battle-1"; }, false},
        {"lower-case UUID", [](TeamBattleEvidence& e) { e.id = "5c1b2a3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d"; }, true},
        {"recorded at infinity", [](TeamBattleEvidence& e) { e.recordedAt = 1.0 / 0.0; }, false},
        {"blank goal", [](TeamBattleEvidence& e) { e.goal = " \n\t\u3000"; }, false},
        {"blank source", [](TeamBattleEvidence& e) { e.source = "\u2028"; }, false},
        {"goal of 4096 bytes in 2048 letters", [](TeamBattleEvidence& e) { e.goal = twoByteLetters(2048); }, true},
        {"goal of 4097 bytes", [](TeamBattleEvidence& e) { e.goal = twoByteLetters(2048) + "!"; }, false},
        {"zero damage", [](TeamBattleEvidence& e) { e.damage = 0.0; }, true},
        {"negative damage", [](TeamBattleEvidence& e) { e.damage = -1.0; }, false},
        {"zero duration", [](TeamBattleEvidence& e) { e.durationSeconds = 0.0; }, false},
        {"zero boss turns", [](TeamBattleEvidence& e) { e.bossTurns = 0; }, false},
        {"a million boss turns", [](TeamBattleEvidence& e) { e.bossTurns = 1000000; }, true},
        {"a million and one", [](TeamBattleEvidence& e) { e.bossTurns = 1000001; }, false},
        {"failed strategy that met its goal",
         [](TeamBattleEvidence& e) {
             // The fixture's goalMet is left as it is, so this failed strategy still claims its
             // goal was met and must be refused; the next case, with goalMet false, is accepted.
             e.outcome = Outcome::strategyFailed;
             e.failureReason = "died turn 20";
         },
         false},
        {"failed strategy that missed its goal",
         [](TeamBattleEvidence& e) {
             e.outcome = Outcome::strategyFailed;
             e.failureReason = "died turn 20";
             e.goalMet = false;
         },
         true},
        {"failed strategy without a reason",
         [](TeamBattleEvidence& e) {
             // A failure reason of only whitespace counts as no reason, the same blank rule that
             // applies to goal and source.
             e.outcome = Outcome::strategyFailed;
             e.goalMet.reset();
             e.failureReason = "  \n ";
         },
         false},
        {"interrupted with a turn limit answer",
         [](TeamBattleEvidence& e) {
             // An interrupted battle must leave the turn-limit question unanswered; even an answer
             // of false is refused, while the next case, with it reset, is accepted.
             e.outcome = Outcome::interrupted;
             e.failureReason = "disconnected";
             e.goalMet.reset();
             e.reachedTurnLimit = false;
         },
         false},
        {"interrupted, unanswered",
         [](TeamBattleEvidence& e) {
             e.outcome = Outcome::interrupted;
             e.failureReason = "disconnected";
             e.goalMet.reset();
             e.reachedTurnLimit.reset();
         },
         true},
    };
    // Accepted cases must also survive encoding and decoding unchanged; the defaulted operator==
    // compares every field, fingerprints included.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.accepted) {
            const TeamBattleEvidence evidence = recorded(c.change);
            EXPECT_EQ(TeamBattleEvidence::decode(evidence.encoded()), evidence);
        } else {
            // Every refusal must carry the record sentence itself, never a setup or copy sentence,
            // so record must not wrap or replace the error it throws.
            EXPECT_THAT([&] { recorded(c.change); }, ThrowsMessage<AccountSnapshotError>(StrEq(refused)));
        }
    }
}

// Removing the clan boss difficulty breaks a setup rule, so record passes on the setup's sentence;
// this also shows the fixture's content is clan boss, since only there is that difficulty
// required.
TEST(TeamBattleEvidence, AnInvalidSetupKeepsItsOwnSentence) {
    EXPECT_THAT([] { recorded([](TeamBattleEvidence& e) { e.setup.clanBossDifficulty.reset(); }); },
                ThrowsMessage<AccountSnapshotError>(StrEq(std::string(kBattleSetupSentence))));
}

// Stored bytes edited by hand: fingerprinted fields must not change without their fingerprints.
TEST(TeamBattleEvidence, DecodingCatchesEditsToFingerprintedFields) {
    // encoded validates first, so the fixture is already a complete recorded record with matching
    // fingerprints.
    const std::string bytes = completedAttempt().encoded();
    const struct {
        const char* name;
        void (*edit)(json::Value&);
        bool accepted;
    } cases[] = {
        {"a member's captured level",
         [](json::Value& d) {
             // Changing a captured copy's level is refused with the record sentence rather than
             // the copy sentence, so the setup fingerprint catches it even though the copy rules
             // do not.
             json::Value& first = member(member(d, "setup"), "members").array()[0];
             member(member(first, "capturedCopy"), "level") = 59;
         },
         false},
        {"the goal", [](json::Value& d) { member(d, "goal") = "Two keys"; }, false},
        {"the full-auto answer", [](json::Value& d) { member(d, "fullAuto") = false; }, false},
        {"the encounter note", [](json::Value& d) { member(d, "encounterNote") = "NM"; }, false},
        {"the preset note", [](json::Value& d) { member(d, "presetNote") = ""; }, false},
        {"the damage", [](json::Value& d) { member(d, "damage") = 1.0; }, true},
        {"the source", [](json::Value& d) { member(d, "source") = "video"; }, true},
        {"the failure reason", [](json::Value& d) { member(d, "failureReason") = "none"; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case parses the stored bytes afresh, so its edit is the only difference from the
        // valid record.
        json::Value document = json::parse(bytes);
        c.edit(document);
        // Rewritten with the writer's defaults, so the accepted edits also show that decode
        // doesn't require the sorted, indented form that encoded produces.
        const std::string text = json::write(document);
        // Damage, source and failure reason are in neither fingerprint, so editing them still
        // decodes; goal, full-auto answer and both notes are in the protocol fingerprint and are
        // refused.
        if (c.accepted)
            EXPECT_NO_THROW(TeamBattleEvidence::decode(text));
        else
            EXPECT_THAT([&] { TeamBattleEvidence::decode(text); },
                        ThrowsMessage<AccountSnapshotError>(StrEq(std::string(kBattleRecordSentence))));
    }
}

TEST(TeamBattleEvidence, SizeLimitIsCheckedBeforeParsing) {
    // One byte over the limit is refused with the size sentence before any parsing, even though
    // the bytes are not JSON.
    const std::string tooLarge(TeamBattleEvidence::kSizeLimit + 1, '{');
    EXPECT_THAT([&] { TeamBattleEvidence::decode(tooLarge); },
                ThrowsMessage<AccountSnapshotError>(StrEq(std::string(kBattleRecordTooLargeSentence))));
    // Exactly kSizeLimit bytes pass the size check and reach the parser, which fails with
    // json::DecodeError, so the limit is inclusive.
    EXPECT_THROW(TeamBattleEvidence::decode(std::string(TeamBattleEvidence::kSizeLimit, '{')), json::DecodeError);

    // Recording does not check size, so a name of kSizeLimit bytes records fine; only encoded
    // refuses the resulting document as too large.
    TeamBattleEvidence huge = completedAttempt();
    huge.setup.members[0].champion.name = std::string(TeamBattleEvidence::kSizeLimit, 'n');
    huge = TeamBattleEvidence::record(huge);
    EXPECT_THAT([&] { (void)huge.encoded(); },
                ThrowsMessage<AccountSnapshotError>(StrEq(std::string(kBattleRecordTooLargeSentence))));
}

TEST(TeamBattleEvidence, QualityNotesFollowTheSetupCaveats) {
    // The fixture yields no notes at all, so each change below adds exactly one note.
    EXPECT_TRUE(completedAttempt().qualityNotes().empty());

    // Eight changes give eight notes: the setup's missing leader comes first, then the record's
    // own in a fixed order. Blank text such as " " counts as not recorded, the same as "".
    TeamBattleEvidence sparse = completedAttempt();
    sparse.setup.leaderID.reset();
    sparse.confirmedSetup = false;
    sparse.encounterNote = " ";
    sparse.presetNote = "";
    sparse.fullAuto.reset();
    sparse.goalMet.reset();
    sparse.damage.reset();
    sparse.outcome = Outcome::interrupted;
    EXPECT_THAT(sparse.qualityNotes(),
                ElementsAre("No leader was recorded.", "Not confirmed that the battle used this team and its builds.",
                            "No stage, rotation or boss HP phase was recorded.", "No skill presets were recorded.",
                            "Auto or manual play is unknown.", "Not recorded whether the goal was met.",
                            "No total damage was recorded.", "Interrupted, so it doesn't count as a finished battle."));

    // For hydra content, missing damage adds no note, so the damage note depends on the content.
    TeamBattleEvidence hydra = completedAttempt();
    hydra.setup.content = GameContent::hydra;
    hydra.damage.reset();
    EXPECT_THAT(hydra.qualityNotes(), Not(Contains("No total damage was recorded.")));
}

TEST(TeamBattleEvidence, AnUnknownOutcomeDoesNotDecode) {
    // An unknown outcome raw value fails while parsing, as json::DecodeError, before validation
    // could give a sentence.
    json::Value document = json::parse(completedAttempt().encoded());
    member(document, "outcome") = "abandoned";
    EXPECT_THROW(TeamBattleEvidence::decode(json::write(document)), json::DecodeError);
}

}  // namespace team_battle_evidence_test
}  // namespace raid
