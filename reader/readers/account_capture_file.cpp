#include "reader/readers/account_capture_file.hpp"

#include "common/uuid.hpp"
#include "reader/readers/atomic_file_writer.hpp"

namespace raid::reader::AccountCaptureFile {

void write(const AccountSnapshot& snapshot, const std::filesystem::path& destination, double now) {
    const std::string bytes = AccountCoding::encode(snapshot, now);
    writeAtomically(bytes, destination);
}

void writeAtomically(std::string_view bytes, const std::filesystem::path& destination) {
    writeFileAtomically(bytes, destination, ".capture-" + randomUUID() + ".json");
}

}  // namespace raid::reader::AccountCaptureFile
