/*
 * Reads a Windows executable's product version from its file without loading it.
 * windowsProductVersion() follows the DOS header to the PE headers, turns the resource directory's
 * relative address into a file offset through the section table, and walks the resource tree (type
 * 16, then the first name, then the first language) to the version resource's data.
 * versionOfResource() parses that resource's nested blocks, preferring the ProductVersion string
 * of the first string table and falling back to the fixed info's product version as four dotted
 * numbers. Every read goes through PortableExecutableFile, and any malformed structure yields
 * nullopt rather than an error.
 */
#include "reader/process/windows_version_resource.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <span>
#include <vector>

#include "reader/common/unique_fd.hpp"
#include "reader/common/utf8.hpp"
#include "reader/il2cpp/little_endian.hpp"

namespace raid::reader {

namespace {

constexpr std::uint16_t kResourceTypeVersion = 16;
constexpr std::uint32_t kFixedInfoSignature = 0xFEEF04BD;
// Far more than any version resource; a larger one is not read.
constexpr std::uint32_t kVersionResourceLimit = 65536;
// A directory claiming more entries than this is treated as malformed.
constexpr std::uint32_t kDirectoryEntryLimit = 4096;
// Version text longer than this is rejected.
constexpr std::size_t kVersionTextLimit = 128;

// The executable's bytes at chosen offsets, each read bounded by the file's size.
class PortableExecutableFile {
public:
    // O_NONBLOCK keeps open() from blocking on a FIFO path, which the regular-file check then
    // rejects. On any failure size_ stays 0, so only a zero-count read at offset 0 can succeed.
    explicit PortableExecutableFile(const std::filesystem::path& path)
        : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {
        struct stat info {};
        if (fd_ && ::fstat(fd_.get(), &info) == 0 && S_ISREG(info.st_mode)) size_ = static_cast<std::uint64_t>(info.st_size);
    }

    std::optional<std::vector<std::uint8_t>> bytes(std::uint64_t offset, std::uint64_t count) const {
        // count is compared with size_ - offset only after offset <= size_ holds, so the
        // subtraction cannot wrap. Example: size 100, offset 90, count 16 fails since 16 > 10.
        if (count > kVersionResourceLimit || offset > size_ || count > size_ - offset) return std::nullopt;
        std::vector<std::uint8_t> out(static_cast<std::size_t>(count));
        std::size_t done = 0;
        while (done < out.size()) {
            // pread keeps no file position, so each call names its offset. A short read continues
            // where it stopped and EINTR retries; an error or end of file (0) fails the whole
            // read.
            const ssize_t got = ::pread(fd_.get(), out.data() + done, out.size() - done, static_cast<off_t>(offset + done));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return std::nullopt;
            done += static_cast<std::size_t>(got);
        }
        return out;
    }

private:
    UniqueFd fd_;
    std::uint64_t size_ = 0;
};

struct PeSection {
    std::uint32_t virtualAddress = 0, virtualSize = 0, rawSize = 0, rawOffset = 0;
};

// A relative virtual address of the image as an offset in the file, for `count` bytes that
// must lie in one section's raw data.
std::optional<std::uint64_t> peFileOffset(const std::vector<PeSection>& sections, std::uint64_t rva, std::uint64_t count) {
    for (const PeSection& s : sections) {
        // Only a section's raw, file-backed part counts, so an address in its tail beyond rawSize
        // is not found. Example: section at 0x1000 with raw size 0x200 at file offset 0x400 maps
        // rva 0x1010 to 0x410.
        if (rva < s.virtualAddress || rva - s.virtualAddress >= s.rawSize) continue;
        const std::uint64_t inSection = rva - s.virtualAddress;
        // inSection < rawSize already holds, so this subtraction cannot wrap; the bytes may not
        // run past the raw data.
        if (count > s.rawSize - inSection) return std::nullopt;
        return s.rawOffset + inSection;
    }
    return std::nullopt;
}

// The offset (within the resource section) that a directory entry points to: the entry with
// `id` when one is given, else the first entry; `directory` says whether it must be another
// directory (the high bit) or a data entry.
std::optional<std::uint32_t> directoryEntry(const PortableExecutableFile& file, std::uint64_t sectionStart,
                                            std::uint64_t sectionSize, std::uint32_t at, std::optional<std::uint16_t> id,
                                            bool directory) {
    // A directory is a 16-byte header whose last two 16-bit fields count named and numbered
    // entries, followed by 8-byte entries.
    if (at > sectionSize || sectionSize - at < 16) return std::nullopt;
    const auto head = file.bytes(sectionStart + at, 16);
    if (!head) return std::nullopt;
    const std::uint32_t named = loadU16(head->data() + 12), numbered = loadU16(head->data() + 14);
    const std::uint32_t total = named + numbered;
    // With total at most 4096 and 8 * total computed in 64 bits, the room check cannot overflow;
    // an empty directory leads nowhere.
    if (total == 0 || total > kDirectoryEntryLimit || sectionSize - at - 16 < 8ull * total) return std::nullopt;
    const auto entries = file.bytes(sectionStart + at + 16, 8ull * total);
    if (!entries) return std::nullopt;
    for (std::uint32_t i = 0; i < total; ++i) {
        const std::uint32_t name = loadU32(entries->data() + 8 * i), target = loadU32(entries->data() + 8 * i + 4);
        // Named entries come first; an id is looked for among the numbered ones only.
        if (id && (i < named || name != *id)) continue;
        // The high bit marks a subdirectory; a kind that differs from what this level expects ends
        // the walk.
        if (((target & 0x80000000u) != 0) != directory) return std::nullopt;
        return target & 0x7FFFFFFFu;
    }
    return std::nullopt;
}

// One block of a version resource: its key, its value and where its versionBlockChildren lie. All
// offsets are within the resource, blocks aligned to 4 bytes from its start.
struct VersionBlock {
    std::string key;
    std::size_t valueAt = 0, valueBytes = 0, childrenAt = 0, end = 0;
    bool text = false;
};

// Example: 13 becomes 16, and 16 stays 16.
std::size_t alignedToFour(std::size_t offset) { return (offset + 3) & ~std::size_t{3}; }

// A block is three 16-bit fields (length, value length, type) and a NUL-terminated UTF-16 key;
// limit is the parent's end, so a child never reaches past its parent.
std::optional<VersionBlock> versionBlock(std::span<const std::uint8_t> resource, std::size_t at, std::size_t limit) {
    if (at + 6 > limit) return std::nullopt;
    const std::size_t length = loadU16(resource.data() + at), valueLength = loadU16(resource.data() + at + 2);
    const std::uint16_t type = loadU16(resource.data() + at + 4);
    // The length must cover the 6-byte header and stay within limit; type is 0 for binary and 1
    // for text, anything else is malformed.
    if (length < 6 || length > limit - at || type > 1) return std::nullopt;
    VersionBlock block;
    block.end = at + length;
    std::size_t key = at + 6;
    std::vector<std::uint8_t> units;
    // Gathers the key's UTF-16 bytes up to its zero unit, staying inside the block.
    for (; key + 2 <= block.end && loadU16(resource.data() + key) != 0; key += 2)
        units.insert(units.end(), resource.begin() + static_cast<std::ptrdiff_t>(key),
                     resource.begin() + static_cast<std::ptrdiff_t>(key + 2));
    // A key with no terminator inside the block is malformed.
    if (key + 2 > block.end) return std::nullopt;
    const auto name = utf8FromUtf16(units);
    if (!name) return std::nullopt;
    block.key = *name;
    block.text = type == 1;
    block.valueAt = alignedToFour(key + 2);
    // A text value's length counts UTF-16 units; a binary one's counts bytes.
    block.valueBytes = block.text ? 2 * valueLength : valueLength;
    // Alignment can push the value start past the end; clamping it leaves room only for an empty
    // value.
    if (block.valueAt > block.end) block.valueAt = block.end;
    if (block.valueBytes > block.end - block.valueAt) return std::nullopt;
    // The children start at the next 4-byte boundary after the value; when that is past the end,
    // versionBlockChildren() finds none.
    block.childrenAt = alignedToFour(block.valueAt + block.valueBytes);
    return block;
}

// The versionBlockChildren of a block, in order, until the first malformed one.
std::vector<VersionBlock> versionBlockChildren(std::span<const std::uint8_t> resource, const VersionBlock& parent) {
    std::vector<VersionBlock> found;
    for (std::size_t at = parent.childrenAt; at + 6 <= parent.end;) {
        const auto child = versionBlock(resource, at, parent.end);
        // A malformed child ends the list, keeping the siblings already found.
        if (!child) break;
        found.push_back(*child);
        at = alignedToFour(child->end);
    }
    return found;
}

std::optional<std::string> usableVersionText(std::span<const std::uint8_t> units) {
    std::size_t count = 0;
    while (count + 2 <= units.size() && loadU16(units.data() + count) != 0) count += 2;
    auto text = utf8FromUtf16(units.first(count));
    if (!text) return std::nullopt;
    while (!text->empty() && (text->back() == ' ' || text->back() == '\t')) text->pop_back();
    while (!text->empty() && (text->front() == ' ' || text->front() == '\t')) text->erase(text->begin());
    if (text->empty() || text->size() > kVersionTextLimit) return std::nullopt;
    // Bytes of 0x80 and above pass, so multibyte UTF-8 is kept; only control characters are
    // refused.
    for (const char c : *text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return std::nullopt;
    return text;
}

std::optional<std::string> versionOfResource(std::span<const std::uint8_t> resource) {
    const auto root = versionBlock(resource, 0, resource.size());
    if (!root || root->key != "VS_VERSION_INFO") return std::nullopt;
    // Only the first StringFileInfo block and its first table are looked at; no usable
    // ProductVersion there falls through to the fixed info.
    for (const VersionBlock& info : versionBlockChildren(resource, *root)) {
        if (info.key != "StringFileInfo") continue;
        const auto tables = versionBlockChildren(resource, info);
        if (tables.empty()) break;
        for (const VersionBlock& entry : versionBlockChildren(resource, tables.front()))
            if (entry.key == "ProductVersion")
                if (auto text = usableVersionText(resource.subspan(entry.valueAt, entry.valueBytes))) return text;
        break;
    }
    if (root->valueBytes < 24 || loadU32(resource.data() + root->valueAt) != kFixedInfoSignature) return std::nullopt;
    const std::uint32_t high = loadU32(resource.data() + root->valueAt + 16), low = loadU32(resource.data() + root->valueAt + 20);
    return std::to_string(high >> 16) + "." + std::to_string(high & 0xFFFF) + "." + std::to_string(low >> 16) + "." +
           std::to_string(low & 0xFFFF);
}

}  // namespace

std::optional<std::string> windowsProductVersion(const std::filesystem::path& executable) {
    const PortableExecutableFile file(executable);
    const auto dos = file.bytes(0, 64);
    // An executable starts with "MZ"; the 32-bit value at 0x3C is the file offset of the PE
    // signature.
    if (!dos || (*dos)[0] != 'M' || (*dos)[1] != 'Z') return std::nullopt;
    const std::uint32_t peAt = loadU32(dos->data() + 0x3C);
    // The 4-byte signature and the 20-byte file header, which holds the section count at 6 and the
    // optional header's size at 20 from the signature.
    const auto coff = file.bytes(peAt, 24);
    if (!coff || loadU32(coff->data()) != 0x00004550) return std::nullopt;  // "PE\0\0"
    const std::uint16_t sectionCount = loadU16(coff->data() + 6), optionalSize = loadU16(coff->data() + 20);
    const auto optional = file.bytes(peAt + 24ull, optionalSize);
    if (!optional || optionalSize < 2) return std::nullopt;
    const std::uint16_t magic = loadU16(optional->data());
    // The data directories follow the fields of a PE32 (0x10b) or PE32+ (0x20b) header.
    const std::size_t directories = magic == 0x10b ? 96 : magic == 0x20b ? 112 : 0;
    if (directories == 0 || optionalSize < directories) return std::nullopt;
    // The directory count is the 32-bit field just before the directories; the resource directory
    // is the third 8-byte entry, so its address is at +16, its size at +20, and 24 bytes must be
    // present.
    const std::uint32_t directoryCount = loadU32(optional->data() + directories - 4);
    if (directoryCount < 3 || optionalSize < directories + 24) return std::nullopt;
    const std::uint32_t resourceRva = loadU32(optional->data() + directories + 16);
    const std::uint32_t resourceSize = loadU32(optional->data() + directories + 20);
    // A resource area under 16 bytes cannot hold even the root directory's header.
    if (resourceRva == 0 || resourceSize < 16) return std::nullopt;

    // The section table follows the optional header, 40 bytes per section; bytes() refuses more
    // than 64 KiB, so 1638 sections are read and 1639 fail.
    const auto table = file.bytes(peAt + 24ull + optionalSize, 40ull * sectionCount);
    if (!table) return std::nullopt;
    std::vector<PeSection> sections(sectionCount);
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const std::uint8_t* s = table->data() + 40 * i;
        // Each section header holds the virtual size at 8, the virtual address at 12, the raw size
        // at 16 and the raw offset at 20, placed here in PeSection's field order.
        sections[i] = {loadU32(s + 12), loadU32(s + 8), loadU32(s + 16), loadU32(s + 20)};
    }
    // The root directory's 16-byte header must lie in one section's raw data.
    const auto resourceStart = peFileOffset(sections, resourceRva, 16);
    if (!resourceStart) return std::nullopt;
    // The resource tree's offsets are relative to its start and must stay within its section.
    std::uint64_t sectionSize = resourceSize;
    // Example: a resource size of 0x3000 in a section whose raw data ends 0x2000 past the resource
    // start gives 0x2000; when several sections match, the smallest room wins.
    for (const PeSection& s : sections)
        if (resourceRva >= s.virtualAddress && resourceRva - s.virtualAddress < s.rawSize)
            sectionSize = std::min<std::uint64_t>(sectionSize, s.rawSize - (resourceRva - s.virtualAddress));

    const auto types = directoryEntry(file, *resourceStart, sectionSize, 0, kResourceTypeVersion, true);
    const auto names = types ? directoryEntry(file, *resourceStart, sectionSize, *types, std::nullopt, true) : std::nullopt;
    const auto data = names ? directoryEntry(file, *resourceStart, sectionSize, *names, std::nullopt, false) : std::nullopt;
    // A data entry is 16 bytes: the data's relative address, its size, then two fields not used
    // here.
    if (!data || *data > sectionSize || sectionSize - *data < 16) return std::nullopt;
    const auto leaf = file.bytes(*resourceStart + *data, 16);
    if (!leaf) return std::nullopt;
    const std::uint32_t dataRva = loadU32(leaf->data()), dataSize = loadU32(leaf->data() + 4);
    if (dataSize == 0 || dataSize > kVersionResourceLimit) return std::nullopt;
    // The data entry holds an image address rather than a resource offset, so it goes through the
    // section table again, whole within one section.
    const auto dataAt = peFileOffset(sections, dataRva, dataSize);
    const auto resource = dataAt ? file.bytes(*dataAt, dataSize) : std::nullopt;
    if (!resource) return std::nullopt;
    return versionOfResource(*resource);
}

}  // namespace raid::reader
