#include "teams/document_export.hpp"

#include <system_error>

#include "common/uuid.hpp"
#include "reader/readers/atomic_file_writer.hpp"

namespace vq {

std::optional<std::string> saveDocumentAtomically(std::string_view bytes, const std::filesystem::path& destination,
                                                  std::string_view failureLead) {
    try {
        raid::reader::writeFileAtomically(bytes, destination, ".velquarine-export-" + raid::randomUUID(),
                                          raid::reader::WrittenFile::userDocument);
    } catch (const std::system_error& error) {
        // The temporary file is the writer's own business: the player hears of the file they chose.
        return std::string(failureLead) + " to " + destination.string() + ": " + error.code().message() + ".";
    }
    return std::nullopt;
}

}  // namespace vq
