#include "reader/readers/account_capture_file.hpp"

#include "common/uuid.hpp"
#include "reader/common/utf8.hpp"
#include "reader/reader_error.hpp"
#include "reader/readers/atomic_file_writer.hpp"

namespace raid::reader::AccountCaptureFile {

void write(const AccountSnapshot& snapshot, const std::filesystem::path& destination, double now) {
    const std::string bytes = AccountCoding::encode(snapshot, now);
    writeAtomically(readableDocument(bytes), destination);
}

void writeValidation(const EquippedStatsValidation& validation, const std::filesystem::path& destination, double now) {
    writeAtomically(readableDocument(validation.encodeFile(now)), destination);
}

void writeSkillPresets(const RaidSkillPresetCapture& capture, const std::filesystem::path& destination) {
    writeAtomically(readableDocument(encodeSkillPresetFile(capture)), destination);
}

std::string_view readableDocument(std::string_view bytes) {
    // The encoders escape every other character JSON needs escaped, and write the bytes of a
    // text as they are: a text that is no UTF-8 is the one way to a document no reader takes.
    if (!isValidUtf8(bytes)) throw ReaderError::runtime("a text read from the game is not valid UTF-8");
    return bytes;
}

void writeAtomically(std::string_view bytes, const std::filesystem::path& destination) {
    writeFileAtomically(bytes, destination, ".capture-" + randomUUID() + ".json");
}

}  // namespace raid::reader::AccountCaptureFile
