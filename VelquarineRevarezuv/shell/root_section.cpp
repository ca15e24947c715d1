#include "shell/root_section.hpp"

namespace vq {

std::string_view title(RootSection section) {
    switch (section) {
    case RootSection::build: return "Build";
    case RootSection::roster: return "Roster";
    case RootSection::find: return "Find";
    case RootSection::account: return "Account & Sync";
    case RootSection::help: return "Help";
    }
    return {};
}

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

std::optional<RootSection> rootSectionFromTitle(std::string_view text) {
    for (const RootSection section : kAllRootSections) {
        if (title(section) == text) return section;
    }
    return std::nullopt;
}

}  // namespace vq
