// Writing bytes to an open descriptor whole: standard output, or one a command was handed.
#pragma once

#include <string_view>

namespace raid::reader {

// Writes every byte to an open descriptor, waiting on one that is non-blocking. 0, or the errno
// of the write that failed.
int writeToDescriptor(int fd, std::string_view bytes);

}  // namespace raid::reader
