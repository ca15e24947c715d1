// Reading a file into a buffer of a known size with read(2), which may return less than
// asked at any time.
#pragma once

#include <cstddef>
#include <filesystem>

namespace raid::reader {

// Reads until `count` bytes are in `into` or the file ends, and gives how many there are.
// A failed read throws std::system_error with errno, naming `path`.
std::size_t readUpTo(int fd, void* into, std::size_t count, const std::filesystem::path& path);

}  // namespace raid::reader
