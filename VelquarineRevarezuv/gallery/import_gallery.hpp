// The screenshot import in its key states, for the gallery: the empty page, screenshots with
// mixed check results, a scan in progress, screenshots none of which can be scanned, the review
// with a join to check, the identification sheet and the result with Undo.
#pragma once

#include "gallery/account_gallery.hpp"

namespace vq::gallery {

void saveImportScreens(const SaveScreen& save, AppServices services);

}  // namespace vq::gallery
