#include "file_output.hpp"

#include <filesystem>

#include "common/uuid.hpp"
#include "reader/readers/atomic_file_writer.hpp"

namespace vqtool {

void writeFileReplacing(const std::string& bytes, const std::string& path) {
    const std::filesystem::path destination(path);
    raid::reader::writeFileAtomically(bytes, destination,
                                      "." + destination.filename().string() + "." + raid::randomUUID() + ".tmp");
}

}  // namespace vqtool
