// Makes the roster scan reference file from the champion portraits of the public data folder:
// one print per catalogue champion and grid template, made from the part of the portrait
// that the template's portrait rectangle shows.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/champion.hpp"
#include "rosterscan/roster_scan_reference.hpp"

namespace refgen {

// The catalogue champion whose name is the portrait file's name (underscores for spaces),
// compared by the letters and digits of the folded names alone; empty when none is.
std::string championForPortrait(std::string_view fileName, const std::vector<raid::Champion>& champions);

struct Generated {
    raid::RosterScanReferenceDatabase database;
    std::vector<std::string> notes;   // portraits left out and why, one line each
};

// Reads every PNG of `avatarFolder` in byte order of the file names. A portrait whose pixels
// repeat an earlier portrait of the same champion is left out; one without a catalogue
// champion is left out with a note.
Generated generateReferences(const std::filesystem::path& avatarFolder, const std::vector<raid::Champion>& champions);

// The file's text: sorted keys, two-space indentation, a final line break.
std::string referencesText(const raid::RosterScanReferenceDatabase& database);

}  // namespace refgen
