// The Find section and the champion profile in their key states, for the gallery: the intro
// with its presets, a list of results, an empty result with its way out, the ability picker, a
// full profile and the profile of a champion never captured.
#pragma once

#include "gallery/account_gallery.hpp"

namespace vq::gallery {

void saveFinderScreens(const SaveScreen& save);

}  // namespace vq::gallery
