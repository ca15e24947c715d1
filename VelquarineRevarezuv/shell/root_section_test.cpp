/*
 * Each title must parse back to its own section, while near misses (empty, lower case, a trailing
 * space, reworded or unknown) give nothing.
 */
#include "shell/root_section.hpp"

#include <gtest/gtest.h>

namespace vq {
namespace root_section_test {

TEST(RootSection, OnlyTheFiveTitlesNameASection) {
    for (const RootSection section : kAllRootSections) EXPECT_EQ(rootSectionFromTitle(title(section)), section);
    for (const char* other : {"", "build", "Account and Sync", "Help ", "Settings"}) {
        EXPECT_FALSE(rootSectionFromTitle(other)) << other;
    }
}

}  // namespace root_section_test
}  // namespace vq
