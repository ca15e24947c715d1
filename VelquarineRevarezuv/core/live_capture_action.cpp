#include "core/live_capture_action.hpp"

#include "reader/reader_error.hpp"

namespace vq {

CaptureAction liveCaptureAction() {
    // The reader of the whole account is not in this build yet.
    return [](const std::stop_token&) -> raid::AccountSnapshot {
        throw raid::reader::ReaderError::runtime("the live account reader is not part of this build");
    };
}

}  // namespace vq
