// The capture action a model uses when it is given none: a game account reader of its own,
// kept for the model's life so the classes it finds in a game process are searched once.
#pragma once

#include "core/mac_revarezuv_model.hpp"
#include "reader/live_reader.hpp"

namespace vq {

// Each call is one RaidLiveReader::captureAccount; the stop token reaches the reader's walks,
// so a pause ends a capture at the reader's next fixed point with raid::reader::Cancelled.
CaptureAction liveCaptureAction(raid::reader::RaidLiveReaderOptions options = {});

}  // namespace vq
