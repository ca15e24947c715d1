// The sync records carry UUIDs in the program's one UUID form.
#pragma once

#include "common/uuid.hpp"

namespace vqsync {
using raid::Uuid;
}  // namespace vqsync
