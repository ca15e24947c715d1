// The Build section in its key states, for the gallery: the content grid of a new player, the
// first-run roster entry, the loading view and the updating overlay over a result.
#pragma once

#include "gallery/account_gallery.hpp"

namespace vq::gallery {

void saveBuildScreens(const SaveScreen& save, AppServices services);

}  // namespace vq::gallery
