// Recognition measured on pages drawn the way the game draws its cards (roster_screenshot_maker),
// a page maker written apart from the reference prints' card model, from the tests' own seeds;
// the prints' placements and scale and the resolution margin were chosen on calibration seeds
// only. Both templates, screens from 1024 × 768 to 3200 × 1440, each page taken through the
// whole scan.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "rosterscan/roster_scan_reference.hpp"
#include "testing/roster_page_maker.hpp"
#include "testing/roster_scan_measurement.hpp"

namespace raid {
namespace roster_scan_accuracy_test {

TEST(RosterScanAccuracy, GameDrawnPagesReadRightAndNeverConfidentlyWrong) {
    const auto folder = testing::raidDataFolder();
    if (!folder) GTEST_SKIP() << "the champion portraits (raid-data/images/avatar; VQ_RAID_DATA) are not available";
    const RosterScanReferenceDatabase references = RosterScanReferenceDatabase::loadBundled();
    const auto art = testing::loadReferencePortraits(*folder / "images" / "avatar", references);
    constexpr int kPages = 24;
    const testing::RosterScanMeasurement m = testing::measureRosterScan(1, kPages, art, references);
    std::printf("%d pages: %lld filled cards (11 x 5: %lld, 13 x 8: %lld), top-1 %lld, confident and wrong %lld, "
                "not confident %lld with the right champion offered %lld; empty slots %lld read empty %lld\n",
                kPages, static_cast<long long>(m.filledCards), static_cast<long long>(m.cardsByColumns.at(11)),
                static_cast<long long>(m.cardsByColumns.at(13)), static_cast<long long>(m.topOne),
                static_cast<long long>(m.confidentWrong), static_cast<long long>(m.notConfident),
                static_cast<long long>(m.rightAmongOffered), static_cast<long long>(m.emptyCards),
                static_cast<long long>(m.emptiesReadEmpty));
    for (const auto& line : m.misreads) std::printf("  %s\n", line.c_str());

    EXPECT_EQ(m.pagesRefused, 0);
    EXPECT_EQ(m.offGrid, 0);
    EXPECT_GE(m.filledCards, 45 * kPages);
    EXPECT_GE(m.topOne * 1000, m.filledCards * 995) << m.topOne << " of " << m.filledCards;
    EXPECT_EQ(m.confidentWrong, 0);
    EXPECT_GE(m.rightAmongOffered * 100, m.notConfident * 99) << m.rightAmongOffered << " of " << m.notConfident;
    EXPECT_EQ(m.emptiesReadEmpty, m.emptyCards);
}

// A real account holds champions the references have no print for, and real screenshots are
// rescaled, regraded and recompressed on their way here. The pages are varied that way (and one
// in three comes from the other page maker); they draw every champion, the references lack one
// in eight of them. A card of one of those may be offered for review but never read as a lone
// confident card of another, which "Select all" would add unseen; the cards of the champions
// with prints still read right, and almost none goes to review for its distance alone.
TEST(RosterScanAccuracy, VariedPagesWithUnknownChampionsReadRightAndNeverCleanlyAsAnother) {
    const auto folder = testing::raidDataFolder();
    if (!folder) GTEST_SKIP() << "the champion portraits (raid-data/images/avatar; VQ_RAID_DATA) are not available";
    const RosterScanReferenceDatabase all = RosterScanReferenceDatabase::loadBundled();
    const auto art = testing::loadReferencePortraits(*folder / "images" / "avatar", all);
    const std::set<std::string> heldOut = testing::everyNthChampion(all, 8, 3);
    const RosterScanReferenceDatabase references = testing::withoutChampions(all, heldOut);
    constexpr int kPages = 40;
    const testing::RosterScanMeasurement m =
        testing::measureRosterScan(41, kPages, art, references, heldOut, testing::RosterPageVariety::varied);
    std::printf("%d varied pages, %zu champions without prints: their cards %lld, read as a lone confident card %lld; "
                "the others' cards %lld, top-1 %lld, confident and wrong %lld, right with nothing to review %lld, "
                "not recognised though the nearest %lld\n",
                kPages, heldOut.size(), static_cast<long long>(m.heldOutCards), static_cast<long long>(m.heldOutClean),
                static_cast<long long>(m.filledCards), static_cast<long long>(m.topOne),
                static_cast<long long>(m.confidentWrong), static_cast<long long>(m.cleanRight),
                static_cast<long long>(m.unrecognizedNearest));
    for (const auto& line : m.misreads)
        if (line.find("no prints") != std::string::npos || line.find("confidently") != std::string::npos ||
            line.find("refused") != std::string::npos || line.find("unrecognized") != std::string::npos)
            std::printf("  %s\n", line.c_str());

    EXPECT_EQ(m.pagesRefused, 0);
    EXPECT_GE(m.heldOutCards, 5 * kPages);
    EXPECT_LE(m.heldOutClean * 100, m.heldOutCards) << m.heldOutClean << " of " << m.heldOutCards;
    EXPECT_EQ(m.confidentWrong, 0);
    EXPECT_LE(m.unrecognizedNearest * 1000, m.filledCards * 5) << m.unrecognizedNearest << " of " << m.filledCards;
    EXPECT_GE(m.cleanRight * 100, m.filledCards * 97) << m.cleanRight << " of " << m.filledCards;
    EXPECT_GE(m.topOne * 1000, m.filledCards * 995) << m.topOne << " of " << m.filledCards;
    EXPECT_GE(m.rightAmongOffered * 100, m.notConfident * 99) << m.rightAmongOffered << " of " << m.notConfident;
}

}  // namespace roster_scan_accuracy_test
}  // namespace raid
