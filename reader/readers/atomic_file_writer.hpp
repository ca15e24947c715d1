// The project's one atomic file writer: a reader of the destination sees the old document or
// the whole new one, never a mixture. Capture files, research files and any other document
// the program writes go through writeFileAtomically().
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace raid::reader {

// Creates the destination's folder (missing folders get 0700), writes the bytes to the
// temporary file `temporaryName` beside the destination (exclusive create, no link
// followed, mode 0600), forces it to storage, renames it over the destination and forces
// the folder. Failures throw std::system_error (or std::filesystem::filesystem_error from
// the folder creation); the destination is then unchanged and the temporary file gone.
// Callers pass a fresh name, such as one holding raid::randomUUID().
//
// A document the user saves (`WrittenFile::userDocument`) is written the same way into a
// folder that must already exist, with the mode any program gives a new file (0666 less the
// umask), or the mode of the file it replaces.
enum class WrittenFile { programFile, userDocument };
void writeFileAtomically(std::string_view bytes, const std::filesystem::path& destination,
                         const std::string& temporaryName, WrittenFile kind = WrittenFile::programFile);

// The same for a document handed over in pieces: `produce` passes each piece to the writer it
// is given, in order. What `produce` throws leaves the destination unchanged and is passed on.
using PieceWriter = std::function<void(std::string_view)>;
using PieceProducer = std::function<void(const PieceWriter&)>;
void writeFileAtomically(const PieceProducer& produce, const std::filesystem::path& destination,
                         const std::string& temporaryName, WrittenFile kind = WrittenFile::programFile);

}  // namespace raid::reader
