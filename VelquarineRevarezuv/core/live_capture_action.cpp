/*
 * Shares one RaidLiveReader among every copy of the returned action, each call running
 * captureAccount with the given stop token.
 */
#include "core/live_capture_action.hpp"

#include <memory>
#include <utility>

namespace vq {

CaptureAction liveCaptureAction(raid::reader::RaidLiveReaderOptions options) {
    auto reader = std::make_shared<raid::reader::RaidLiveReader>(std::move(options));
    return [reader](const std::stop_token& stop) { return reader->captureAccount(stop); };
}

}  // namespace vq
