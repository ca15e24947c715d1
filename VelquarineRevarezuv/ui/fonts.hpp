// Display fonts shipped with the program, made usable by name in this process only.
#pragma once

#include <string_view>

namespace vq {

// Registers the bundled font files of that name ("Cinzel" brings its weights along); a name
// without files, or a file already registered, changes nothing and reports nothing.
void registerBundledFont(std::string_view name);

// "Cinzel", then "CinzelDecorative-Bold", before any window is drawn.
void registerDisplayFonts();

}  // namespace vq
