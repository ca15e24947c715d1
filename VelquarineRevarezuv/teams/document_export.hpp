// Documents the player saves through a file dialog (a battle record, a team image) are written
// through the program's atomic writer: a temporary file beside the destination, forced to
// storage, then renamed over it; a reader sees the old file or the whole new one, and the bytes
// written are exactly the ones given. A new document gets the usual mode (0666 less the umask),
// a replaced one keeps its mode, and the folder must exist already.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "reader/readers/atomic_file_writer.hpp"

namespace vq {

// The sentence of a failure ("<failureLead> to <destination>: <the system's reason>."), or nothing.
std::optional<std::string> saveDocumentAtomically(std::string_view bytes, const std::filesystem::path& destination,
                                                  std::string_view failureLead);
// The same for a document handed over in pieces (see writeFileAtomically): a user-facing error
// `produce` throws gives the reason.
std::optional<std::string> saveDocumentAtomically(const raid::reader::PieceProducer& produce,
                                                  const std::filesystem::path& destination, std::string_view failureLead);

}  // namespace vq
