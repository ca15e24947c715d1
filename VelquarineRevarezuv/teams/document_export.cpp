#include "teams/document_export.hpp"

#include <exception>

#include "common/uuid.hpp"
#include "reader/readers/atomic_file_writer.hpp"

namespace vq {

std::optional<std::string> saveDocumentAtomically(std::string_view bytes, const std::filesystem::path& destination,
                                                  std::string_view failureLead) {
    try {
        raid::reader::writeFileAtomically(bytes, destination, ".velquarine-export-" + raid::randomUUID());
    } catch (const std::exception& error) {
        return std::string(failureLead) + ": " + error.what() + ".";
    }
    return std::nullopt;
}

}  // namespace vq
