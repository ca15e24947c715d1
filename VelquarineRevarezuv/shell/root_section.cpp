/*
 * Maps each sidebar section to the system symbol name drawn on its row. The switch covers all five
 * enumerators, so the final empty return is reached only by a value outside them.
 */
#include "shell/root_section.hpp"

namespace vq {

std::string_view symbolName(RootSection section) {
    switch (section) {
    case RootSection::build: return "person.3.fill";
    case RootSection::roster: return "square.grid.3x3.fill";
    case RootSection::find: return "sparkle.magnifyingglass";
    case RootSection::account: return "arrow.triangle.2.circlepath";
    case RootSection::help: return "questionmark.circle";
    }
    return {};
}

}  // namespace vq
