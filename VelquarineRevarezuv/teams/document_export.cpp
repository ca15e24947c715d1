/*
 * Turns the atomic writer's exceptions into one failure sentence, or returns nothing on success.
 * The byte overload wraps its bytes as a single piece and forwards to the piece overload. That
 * overload calls writeFileAtomically with a random temporary suffix and catches system errors and
 * user-facing errors.
 */
#include "teams/document_export.hpp"

#include <system_error>

#include "common/user_facing_error.hpp"
#include "common/uuid.hpp"
#include "reader/readers/atomic_file_writer.hpp"

namespace vq {

std::optional<std::string> saveDocumentAtomically(std::string_view bytes, const std::filesystem::path& destination,
                                                  std::string_view failureLead) {
    // The lambda captures the view of the bytes rather than a copy; it runs before this call
    // returns.
    return saveDocumentAtomically([bytes](const raid::reader::PieceWriter& write) { write(bytes); }, destination,
                                  failureLead);
}

std::optional<std::string> saveDocumentAtomically(const raid::reader::PieceProducer& produce,
                                                  const std::filesystem::path& destination, std::string_view failureLead) {
    const auto failure = [&](const std::string& reason) {
        return std::string(failureLead) + " to " + destination.string() + ": " + reason + ".";
    };
    try {
        // A random UUID in the suffix keeps the temporary name from clashing with another save
        // into the same folder.
        raid::reader::writeFileAtomically(produce, destination, ".velquarine-export-" + raid::randomUUID(),
                                          raid::reader::WrittenFile::userDocument);
    } catch (const std::system_error& error) {
        // The temporary file is the writer's own business: the player hears of the file they chose.
        return failure(error.code().message());
    } catch (const raid::UserFacingError& error) {
        std::string reason = error.what();
        // A trailing full stop is dropped so the sentence ends with exactly one: "Disk full."
        // becomes "...: Disk full.".
        if (reason.ends_with('.')) reason.pop_back();
        return failure(reason);
    }
    return std::nullopt;
}

}  // namespace vq
