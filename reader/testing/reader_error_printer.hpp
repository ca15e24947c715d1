// Test failures show a reader error by its sentence.
#pragma once

#include <ostream>

#include "reader/reader_error.hpp"

namespace raid::reader {

inline void PrintTo(const ReaderError& error, std::ostream* out) { *out << '"' << error.what() << '"'; }

}  // namespace raid::reader
