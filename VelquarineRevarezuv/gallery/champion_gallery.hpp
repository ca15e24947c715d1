// The shared champion pieces in their key states, for the gallery: tiles of every rarity and
// affinity with and without artwork, the rows of a full and a bare captured copy, the roster
// summary, the toasts, the refinement sheet and the tile legend.
#pragma once

#include "gallery/account_gallery.hpp"

namespace vq::gallery {

void saveChampionPieces(const SaveScreen& save);

}  // namespace vq::gallery
