// The equipped-stats validation record: the eight totals the game displayed for one copy,
// bound to the exact capture they belong to, and their comparison with the totals the
// calculator gives from that capture's inputs. Its file form is pretty JSON with sorted keys.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "account/account_coding.hpp"
#include "account/account_snapshot.hpp"

namespace raid {

// A validation file may hold at most this many bytes, on writing and on reading.
inline constexpr std::size_t kStatValidationSizeLimit = 8388608;

struct EquippedStatsValidation {
    // One line of the comparison.
    struct Comparison {
        std::string stat;  // a stat name or "areaIgnoreDefense"
        double displayed = 0;
        std::optional<double> calculated;
        std::optional<double> difference;  // calculated − displayed, present with it

        // "unavailable" without a calculated value; "match" when the calculated value rounded
        // to a whole number (halves to even) equals the displayed one; else "mismatch".
        std::string status() const;
        friend bool operator==(const Comparison&, const Comparison&) = default;
    };

    std::string format = "velquarine_equipped_stats_validation";
    std::int64_t schemaVersion = 1;
    AccountSnapshot snapshot;
    std::string snapshotSHA256;
    std::string instanceID;
    EquippedStats displayedStats;
    std::string source;
    double capturedAt = 0;  // seconds since 1970
    std::optional<StatCalculationScope> scope;
    std::optional<std::string> leaderInstanceID;
    std::optional<double> displayedAreaIgnoreDefense;

    // Builds the record with the capture's fingerprint and checks it; the fingerprint's or
    // the check's AccountSnapshotError is thrown and no record is made.
    static EquippedStatsValidation make(AccountSnapshot snapshot, std::string instanceID, EquippedStats displayedStats,
                                        std::string source, double capturedAt,
                                        std::optional<StatCalculationScope> scope = std::nullopt,
                                        std::optional<std::string> leaderInstanceID = std::nullopt,
                                        std::optional<double> displayedAreaIgnoreDefense = std::nullopt,
                                        double now = currentCaptureTime());

    // The record's rules as of `now`; the first broken one throws AccountSnapshotError.
    void validate(double now = currentCaptureTime()) const;
    // Checked, then pretty JSON with sorted keys, at most the size limit.
    std::string encodeFile(double now = currentCaptureTime()) const;
    // Refuses more than the size limit before parsing, then decodes and checks.
    static EquippedStatsValidation decodeFile(std::string_view bytes, double now = currentCaptureTime());

    StatCalculationScope effectiveScope() const { return scope.value_or(StatCalculationScope::equipment); }
    std::vector<Comparison> comparisons() const;
    // "mismatch" when a line mismatches; "match" when all eight lines (nine with an area
    // value) match; otherwise "unavailable".
    std::string overallStatus() const;
    std::array<std::string, 3> scopeNotes() const;

    friend bool operator==(const EquippedStatsValidation&, const EquippedStatsValidation&) = default;
};

json::Value encode(const EquippedStatsValidation::Comparison& comparison);
json::Value encode(const EquippedStatsValidation& validation);

}  // namespace raid
