// Documents the player saves through a file dialog (a battle record, a team image) are written
// through the program's atomic writer: a temporary file beside the destination, forced to
// storage, then renamed over it; a reader sees the old file or the whole new one, and the bytes
// written are exactly the ones given.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vq {

// The sentence of a failure ("<failureLead>: <the system's reason>."), or nothing.
std::optional<std::string> saveDocumentAtomically(std::string_view bytes, const std::filesystem::path& destination,
                                                  std::string_view failureLead);

}  // namespace vq
