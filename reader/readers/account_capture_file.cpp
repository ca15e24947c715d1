#include "reader/readers/account_capture_file.hpp"

#include "common/uuid.hpp"
#include "reader/readers/atomic_file_writer.hpp"

namespace raid::reader::AccountCaptureFile {

void write(const AccountSnapshot& snapshot, const std::filesystem::path& destination, double now) {
    const std::string bytes = AccountCoding::encode(snapshot, now);
    writeAtomically(bytes, destination);
}

void writeValidation(const EquippedStatsValidation& validation, const std::filesystem::path& destination, double now) {
    writeAtomically(validation.encodeFile(now), destination);
}

void writeSkillPresets(const RaidSkillPresetCapture& capture, const std::filesystem::path& destination) {
    writeAtomically(encodeSkillPresetFile(capture), destination);
}

void writeAtomically(std::string_view bytes, const std::filesystem::path& destination) {
    writeFileAtomically(bytes, destination, ".capture-" + randomUUID() + ".json");
}

}  // namespace raid::reader::AccountCaptureFile
