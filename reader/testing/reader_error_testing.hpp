// Reader errors in tests: failures show an error by its sentence, and errorOf() gives the
// error a call throws so that it can be compared with the expected one.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "reader/reader_error.hpp"

namespace raid::reader {

inline void PrintTo(const ReaderError& error, std::ostream* out) { *out << '"' << error.what() << '"'; }

// The error `call` throws; a call that returns fails the test.
inline ReaderError errorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const ReaderError& error) {
        return error;
    }
    ADD_FAILURE() << "no error";
    return ReaderError::invalidRead();
}

}  // namespace raid::reader
