// The reader's long walks (a class search, say) stop at fixed points when their caller
// asks. A stopped walk throws Cancelled, which is not a ReaderError: nothing is wrong with
// the game, the caller simply no longer wants the answer.
#pragma once

#include <exception>
#include <stop_token>

namespace raid::reader {

class Cancelled : public std::exception {
public:
    const char* what() const noexcept override { return "the read was cancelled"; }
};

inline void throwIfCancelled(const std::stop_token& stop) {
    if (stop.stop_requested()) throw Cancelled();
}

}  // namespace raid::reader
