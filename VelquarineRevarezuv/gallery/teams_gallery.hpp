// Team setup, battle records and sharing in their key states, for the gallery: the encounter
// settings sheet of Clan Boss, Hydra and Fire Knight and its alert, the arena opponent picker
// and card, the battle record sheet new and with its history, and the share card of each
// content family.
#pragma once

#include "gallery/account_gallery.hpp"

namespace vq::gallery {

void saveTeamsScreens(const SaveScreen& save, AppServices services);

}  // namespace vq::gallery
