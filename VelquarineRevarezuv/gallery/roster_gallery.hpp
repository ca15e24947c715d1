// The Roster section in its key states, for the gallery: an empty roster, a roster of 300
// champions, the rating sheet, a champion detail with three copies and each state of the
// "Local RAID account" card, and the whole window on the Roster section.
#pragma once

#include "gallery/account_gallery.hpp"

namespace vq::gallery {

void saveRosterScreens(const SaveScreen& save, AppServices services);

}  // namespace vq::gallery
