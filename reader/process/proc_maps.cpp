/*
 * Turns the text of a maps file into regions: parseProcMaps cuts it into lines and hands each to
 * parseLine, which walks a string_view cursor through the columns with hexField and skipColumn,
 * each consuming its column and the separator after it. Any malformed column throws
 * ReaderError::invalidRead, so a partial list is never returned.
 */
#include "reader/process/proc_maps.hpp"

#include <charconv>

#include "reader/common/utf8.hpp"
#include "reader/reader_error.hpp"

namespace raid::reader {

namespace {

// Reads hex digits up to `terminator` and moves `rest` past it; for example, "7f00-7f10 r-xp" with
// '-' gives 0x7f00 and leaves "7f10 r-xp".
std::uint64_t hexField(std::string_view& rest, char terminator) {
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value, 16);
    // End of text is tested before `*end` is read, so a line cut short cannot read past the view.
    if (error != std::errc{} || end == rest.data() || end == rest.data() + rest.size() || *end != terminator)
        throw ReaderError::invalidRead();
    rest.remove_prefix(static_cast<std::size_t>(end - rest.data()) + 1);
    return value;
}

// Skips one space-terminated column.
void skipColumn(std::string_view& rest) {
    const auto space = rest.find(' ');
    // A space at position 0 means an empty column.
    if (space == 0 || space == std::string_view::npos) throw ReaderError::invalidRead();
    rest.remove_prefix(space + 1);
}

ProcessMemoryRegion parseLine(std::string_view line) {
    ProcessMemoryRegion region;
    std::string_view rest = line;
    const std::uint64_t start = hexField(rest, '-');
    const std::uint64_t end = hexField(rest, ' ');
    // Rejecting end <= start keeps every region's size above zero.
    if (end <= start) throw ReaderError::invalidRead();
    region.address = start;
    region.size = end - start;
    // The permissions column is four characters and a space, such as "r-xp ".
    if (rest.size() < 5 || rest[4] != ' ') throw ReaderError::invalidRead();
    region.readable = rest[0] == 'r';
    region.writable = rest[1] == 'w';
    region.executable = rest[2] == 'x';
    rest.remove_prefix(5);
    skipColumn(rest);  // offset
    skipColumn(rest);  // device
    // The inode ends the fixed columns; the kernel pads with spaces before the path.
    const auto inodeEnd = rest.find(' ');
    if (inodeEnd == 0) throw ReaderError::invalidRead();
    // No space after the inode means the line ends there and maps no file.
    if (inodeEnd == std::string_view::npos) return region;
    rest.remove_prefix(inodeEnd);
    const auto pathStart = rest.find_first_not_of(' ');
    if (pathStart == std::string_view::npos) return region;
    const std::string_view path = rest.substr(pathStart);
    if (path.front() == '[' && path.back() == ']') return region;
    region.mappedFile = utf8WithReplacements(path);
    return region;
}

}  // namespace

std::vector<ProcessMemoryRegion> parseProcMaps(std::string_view text) {
    std::vector<ProcessMemoryRegion> regions;
    while (!text.empty()) {
        const auto newline = text.find('\n');
        const std::string_view line = text.substr(0, newline);
        // A last line without a newline is consumed whole.
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        if (line.empty()) continue;
        // Checking before the push accepts exactly kMaximumRegions and fails on one more.
        if (regions.size() == kMaximumRegions) throw ReaderError::invalidRead();
        regions.push_back(parseLine(line));
    }
    return regions;
}

}  // namespace raid::reader
