// The capture action a model uses when it is given none: its own game account reader.
#pragma once

#include "core/mac_revarezuv_model.hpp"

namespace vq {

CaptureAction liveCaptureAction();

}  // namespace vq
