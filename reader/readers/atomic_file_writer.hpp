// The project's one atomic file writer: a reader of the destination sees the old document or
// the whole new one, never a mixture. Capture files, research files and any other document
// the program writes go through writeFileAtomically().
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace raid::reader {

// Creates the destination's folder (missing folders get 0700), writes the bytes to the
// temporary file `temporaryName` beside the destination (exclusive create, no link
// followed, mode 0600), forces it to storage, renames it over the destination and forces
// the folder. Failures throw std::system_error (or std::filesystem::filesystem_error from
// the folder creation); the destination is then unchanged and the temporary file gone.
// Callers pass a fresh name, such as one holding raid::randomUUID().
void writeFileAtomically(std::string_view bytes, const std::filesystem::path& destination,
                         const std::string& temporaryName);

}  // namespace raid::reader
