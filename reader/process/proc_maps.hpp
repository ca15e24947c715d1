// The text of /proc/<pid>/maps turned into memory regions.
#pragma once

#include <string_view>
#include <vector>

#include "reader/process/process_memory_region.hpp"

namespace raid::reader {

// At most this many regions are accepted; a longer list is ReaderError::invalidRead.
inline constexpr std::size_t kMaximumRegions = 99999;

// One region a line, in the kernel's ascending order. The path is everything after the
// inode column (spaces inside it kept); a bracketed pseudo-name such as [heap] or [vvar]
// counts as no file; invalid UTF-8 in a path becomes U+FFFD. A malformed line, an empty or
// wrapped range and too many regions fail with ReaderError::invalidRead.
std::vector<ProcessMemoryRegion> parseProcMaps(std::string_view text);

}  // namespace raid::reader
