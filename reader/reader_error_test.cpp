/*
 * Checks the exact sentence of every factory, including edge payloads such as a negative code and
 * an empty name list. The EPERM sentence is checked only in fragments, since it holds the paths of
 * installed programs. The file also checks that equality depends on both the case and the payload,
 * and that the accessors return the stored payload.
 */
#include "reader/reader_error.hpp"

#include <gtest/gtest.h>

#include <cerrno>

namespace raid::reader {
namespace reader_error_test {

// Each entry must give the same sentence through what() and through errorDescription().
TEST(ReaderError, DescribesEachCaseWithItsSentence) {
    const struct {
        const char* name;
        ReaderError error;
        const char* sentence;
    } cases[] = {
        {"invalid metadata", ReaderError::invalidMetadata("overlapping sections"),
         "Invalid RAID metadata: overlapping sections."},
        {"unsupported", ReaderError::unsupportedMetadata(38), "Metadata version 38 needs a reader update."},
        {"access, negative code", ReaderError::processAccess(-1),
         "Linux did not allow access to RAID (-1). Run RAID as the same user as Velquarine, give Velquarine "
         "CAP_SYS_PTRACE or set kernel.yama.ptrace_scope to 0, then try again."},
        {"access, another user's game", ReaderError::processAccess(EACCES),
         "Linux did not allow access to RAID (13). RAID runs as another user: run RAID as the same user as "
         "Velquarine, then try again."},
        {"memory read", ReaderError::memoryRead(14),
         "RAID memory could not be read (14). The game may have closed or changed."},
        {"runtime", ReaderError::runtime("invalid list size"),
         "RAID reader: invalid list size. Keeping the last successful capture."},
        {"unmapped", ReaderError::unmappedChampions({"Kael", "Zoë"}),
         "The catalog could not identify: Kael, Zoë. The complete capture was kept out of sync."},
        {"unmapped, none", ReaderError::unmappedChampions({}),
         "The catalog could not identify: . The complete capture was kept out of sync."},
        {"invalid read", ReaderError::invalidRead(), "The reader rejected an invalid memory range."},
        {"not running", ReaderError::gameNotRunning(), "Open RAID through Plarium Play, then check again."},
        {"changing", ReaderError::changingAccount(),
         "RAID changed during capture. Try again when the account has finished loading."},
    };
    // SCOPED_TRACE names the failing entry, since every check in the loop comes from the same
    // line.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(c.error.what(), c.sentence);
        EXPECT_EQ(c.error.errorDescription(), c.sentence);
    }
}

// Refused by Yama's scope or for want of the capability: the commands that let both programs
// read, with their real paths, which a rebuild undoes.
TEST(ReaderError, ARefusalByThePtraceScopeGivesTheCommandsThatAllowReading) {
    // EPERM is 1 on Linux, hence "(1)". The middle of the sentence holds installed paths that
    // differ between machines, so only fixed fragments are matched.
    const std::string sentence = ReaderError::processAccess(EPERM).what();
    EXPECT_TRUE(sentence.starts_with("Linux did not allow access to RAID (1). ")) << sentence;
    EXPECT_NE(sentence.find(": sudo setcap cap_sys_ptrace=ep "), std::string::npos) << sentence;
    EXPECT_NE(sentence.find(" (again after every rebuild or update, which removes the capability)"), std::string::npos)
        << sentence;
    EXPECT_NE(sentence.find("sudo sysctl kernel.yama.ptrace_scope=0"), std::string::npos) << sentence;
    EXPECT_NE(sentence.find("Open Plarium Play in Velquarine"), std::string::npos) << sentence;
}

TEST(ReaderError, EqualOnlyForTheSameCaseAndPayload) {
    EXPECT_EQ(ReaderError::runtime("a"), ReaderError::runtime("a"));
    EXPECT_NE(ReaderError::runtime("a"), ReaderError::runtime("b"));
    EXPECT_NE(ReaderError::runtime("a"), ReaderError::invalidMetadata("a"));
    // The same number under two kinds is unequal, because the kind is compared first.
    EXPECT_NE(ReaderError::processAccess(13), ReaderError::memoryRead(13));
    EXPECT_NE(ReaderError::processAccess(13), ReaderError::processAccess(1));
    EXPECT_EQ(ReaderError::unmappedChampions({"a", "b"}), ReaderError::unmappedChampions({"a", "b"}));
    // The same names in another order are unequal, since vector equality compares element by
    // element.
    EXPECT_NE(ReaderError::unmappedChampions({"a", "b"}), ReaderError::unmappedChampions({"b", "a"}));
    EXPECT_NE(ReaderError::unmappedChampions({"a"}), ReaderError::unmappedChampions({"a", "b"}));
    // The three cases without payload all hold monostate, so only their kinds tell them apart; the
    // loop checks every ordered pair, nine in all.
    const ReaderError plain[] = {ReaderError::gameNotRunning(), ReaderError::changingAccount(),
                                 ReaderError::invalidRead()};
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) EXPECT_EQ(plain[i] == plain[j], i == j) << i << " " << j;
}

TEST(ReaderError, CallersSortByCase) {
    // Tests processAccess(1) directly: number() gives back the widened code.
    EXPECT_EQ(ReaderError::processAccess(1).kind(), ReaderError::Kind::processAccess);
    EXPECT_EQ(ReaderError::processAccess(1).number(), 1);
    EXPECT_EQ(ReaderError::runtime("x").text(), "x");
}

}  // namespace reader_error_test
}  // namespace raid::reader
