// The Find section and the champion profile in their key states, for the gallery: the intro
// with its presets, a list of results, an empty result with its way out, the ability picker, a
// full profile, the profile of a champion never captured, and the whole window with a profile
// open over Find.
#pragma once

#include "gallery/account_gallery.hpp"
#include "ui/app_environment.hpp"

namespace vq::gallery {

void saveFinderScreens(const SaveScreen& save, AppServices services);

}  // namespace vq::gallery
