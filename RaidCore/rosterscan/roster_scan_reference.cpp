#include "rosterscan/roster_scan_reference.hpp"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <stdexcept>

#include "common/base64.hpp"
#include "common/resources.hpp"
#include "json/json_lists.hpp"

namespace raid {

RosterScanReferenceDatabaseError RosterScanReferenceDatabaseError::unsupportedSchema(std::int64_t found) {
    return {Kind::unsupportedSchema, found, "Roster scan reference schema " + std::to_string(found) + " is not supported."};
}

RosterScanReferenceDatabaseError RosterScanReferenceDatabaseError::missingBundledDatabase() {
    return {Kind::missingBundledDatabase, 0, "The roster scan reference database is missing from the app bundle."};
}

namespace {

// The print's bytes from its base64 text, in place of what `print` held; false when the text is
// not canonical base64. Both readers of the file decode through here.
bool decodeFeaturePrint(std::string_view text, std::vector<std::uint8_t>& print) {
    const auto size = base64DecodedSize(text);
    if (!size) return false;
    print.resize(*size);
    return base64DecodeInto(text, print);
}

}  // namespace

RosterScanReference decodeRosterScanReference(const json::ObjectView& object) {
    RosterScanReference reference;
    reference.championID = json::view::requiredString(object, "championID");
    reference.variant = json::view::requiredString(object, "variant");
    if (!decodeFeaturePrint(json::view::requiredString(object, "featurePrint"), reference.featurePrint))
        throw json::DecodeError("featurePrint is not valid base64");
    reference.elementCount = json::view::requiredInt64(object, "elementCount");
    return reference;
}

json::Value encode(const RosterScanReference& reference) {
    json::Object o;
    o.add("championID", reference.championID);
    o.add("variant", reference.variant);
    o.add("featurePrint", base64Encode(reference.featurePrint));
    o.add("elementCount", reference.elementCount);
    return o;
}

RosterScanReferenceDatabase decodeRosterScanReferenceDatabase(const json::ObjectView& object) {
    RosterScanReferenceDatabase database;
    database.schemaVersion = json::view::requiredInt64(object, "schemaVersion");
    database.featurePrintRevision = json::view::requiredInt64(object, "featurePrintRevision");
    database.references = json::view::decodeObjects(object, "references", decodeRosterScanReference);
    return database;
}

json::Value encode(const RosterScanReferenceDatabase& database) {
    json::Object o;
    o.add("schemaVersion", database.schemaVersion);
    o.add("featurePrintRevision", database.featurePrintRevision);
    o.add("references", json::encodeEach(database.references));
    return o;
}

namespace {

// The references file as the generator writes it, read straight into the records: one pass,
// the prints decoded where they stand, no parsed copy of the document. It takes only plain
// forms (keys it knows, each once; strings of printable ASCII without escapes; whole numbers
// without exponent or leading zeros; canonical base64) and gives up on anything else, which
// the general reader then reads or refuses with its own sentence. The text arrives in windows
// (the whole file, or a bounded buffer refilled as it is read) that always hold a whole
// reference unless the file ends first.
class PlainReferenceReader {
public:
    // The largest reference record a window must hold whole; the generator's are under 1 KiB.
    static constexpr std::size_t kMaxRecord = 64 * 1024;

    // `refill` moves the unread text to the front of the window and appends more; it returns
    // the new window, whose end is the file's end when it is no longer than kMaxRecord.
    using Refill = std::function<std::string_view(std::string_view unread)>;

    PlainReferenceReader(std::string_view window, Refill refill) : text_(window), refill_(std::move(refill)) {}

    // How many references the text is likely to hold.
    void expect(std::size_t references) { expected_ = references; }

    std::optional<RosterScanReferenceDatabase> read() {
        RosterScanReferenceDatabase database;
        database.references.reserve(expected_);
        bool schema = false, revision = false, references = false;
        if (!take('{')) return std::nullopt;
        do {
            const auto key = string();
            if (!key || !take(':')) return std::nullopt;
            if (*key == "schemaVersion" && !schema) schema = integer(database.schemaVersion);
            else if (*key == "featurePrintRevision" && !revision) revision = integer(database.featurePrintRevision);
            else if (*key == "references" && !references) references = referenceList(database.references);
            else return std::nullopt;
            if (failed_) return std::nullopt;
        } while (take(','));
        if (!schema || !revision || !references || !take('}')) return std::nullopt;
        if (!atEnd()) return std::nullopt;
        return database;
    }

private:
    // Nothing but white space is left in the file.
    bool atEnd() {
        for (;;) {
            space();
            if (at_ != text_.size()) return false;
            if (!refill_) return true;
            text_ = refill_({});
            at_ = 0;
            if (text_.empty()) return true;
        }
    }

    // Keeps at least a whole record's room ahead of the reading place, where the file has it.
    void ensureRoom() {
        if (!refill_ || text_.size() - at_ >= kMaxRecord) return;
        text_ = refill_(text_.substr(at_));
        at_ = 0;
    }

    void space() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t')) ++at_;
    }

    bool take(char c) {
        space();
        if (at_ >= text_.size() || text_[at_] != c) return false;
        ++at_;
        return true;
    }

    std::optional<std::string_view> string() {
        if (!take('"')) return std::nullopt;
        const std::size_t from = at_;
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == '"') return text_.substr(from, at_++ - from);
            if (c == '\\' || static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) return std::nullopt;
            ++at_;
        }
        return std::nullopt;
    }

    bool integer(std::int64_t& value) {
        space();
        const bool negative = at_ < text_.size() && text_[at_] == '-';
        const std::size_t from = at_ + (negative ? 1 : 0);
        std::size_t end = from;
        while (end < text_.size() && text_[end] >= '0' && text_[end] <= '9') ++end;
        // Eighteen digits always fit; longer numbers, and 0-led or "-0", go to the general reader.
        if (end == from || end - from > 18 || (text_[from] == '0' && (end - from > 1 || negative))) return fail();
        if (end < text_.size() && (text_[end] == '.' || text_[end] == 'e' || text_[end] == 'E')) return fail();
        std::int64_t v = 0;
        for (std::size_t k = from; k < end; ++k) v = v * 10 + (text_[k] - '0');
        value = negative ? -v : v;
        at_ = end;
        return true;
    }

    bool fail() {
        failed_ = true;
        return false;
    }

    bool referenceList(std::vector<RosterScanReference>& references) {
        if (!take('[')) return fail();
        ensureRoom();
        if (take(']')) return true;
        do {
            ensureRoom();
            auto& reference = references.emplace_back();
            if (!referenceRecord(reference)) return fail();
        } while (take(','));
        return take(']') || fail();
    }

    bool referenceRecord(RosterScanReference& reference) {
        if (!take('{')) return false;
        bool champion = false, variant = false, print = false, count = false;
        do {
            const auto key = string();
            if (!key || !take(':')) return false;
            if (*key == "championID" && !champion) {
                const auto value = string();
                if (!value) return false;
                reference.championID = *value, champion = true;
            } else if (*key == "variant" && !variant) {
                const auto value = string();
                if (!value) return false;
                reference.variant = *value, variant = true;
            } else if (*key == "featurePrint" && !print) {
                const auto value = string();
                if (!value || !decodeFeaturePrint(*value, reference.featurePrint)) return false;
                print = true;
            } else if (*key == "elementCount" && !count) {
                if (!integer(reference.elementCount)) return false;
                count = true;
            } else {
                return false;
            }
        } while (take(','));
        return champion && variant && print && count && take('}');
    }

    std::string_view text_;
    std::size_t at_ = 0;
    Refill refill_;
    bool failed_ = false;
    std::size_t expected_ = 0;
};

RosterScanReferenceDatabase checkedSchema(RosterScanReferenceDatabase database) {
    if (database.schemaVersion != RosterScanReferenceDatabase::supportedSchemaVersion)
        throw RosterScanReferenceDatabaseError::unsupportedSchema(database.schemaVersion);
    return database;
}

}  // namespace

RosterScanReferenceDatabase RosterScanReferenceDatabase::decodeFile(std::string_view text) {
    // The whole record decodes before the schema is looked at: a malformed file is a decoding
    // error whatever its version says.
    if (auto plain = PlainReferenceReader(text, nullptr).read()) return checkedSchema(std::move(*plain));
    const json::Document document(text);
    return checkedSchema(decodeRosterScanReferenceDatabase(json::view::asObject(document.root(), "file")));
}

RosterScanReferenceDatabase RosterScanReferenceDatabase::loadBundled() {
    const auto file = resourceFile(resourceName);
    if (!file) throw RosterScanReferenceDatabaseError::missingBundledDatabase();
    // Every scan loads the file, tens of megabytes of text: it is read through a small window
    // into the records, never held whole, unless it is not in the generator's plain form.
    {
        std::ifstream in(*file, std::ios::binary);
        if (!in) throw std::runtime_error("The roster scan reference database could not be read.");
        std::vector<char> buffer(16 * PlainReferenceReader::kMaxRecord);
        std::size_t held = 0;
        auto refill = [&](std::string_view unread) {
            if (!unread.empty()) std::memmove(buffer.data(), unread.data(), unread.size());
            held = unread.size();
            while (held < buffer.size() && in) {
                in.read(buffer.data() + held, static_cast<std::streamsize>(buffer.size() - held));
                held += static_cast<std::size_t>(in.gcount());
            }
            return std::string_view(buffer.data(), held);
        };
        const std::string_view first = refill({});
        PlainReferenceReader reader(first, refill);
        // The generator's records take about 900 bytes each: room for them all at once.
        std::error_code error;
        const std::uintmax_t size = std::filesystem::file_size(*file, error);
        if (!error) reader.expect(static_cast<std::size_t>(size / 800));
        if (auto plain = reader.read(); plain && !in.bad()) return checkedSchema(std::move(*plain));
    }
    // A resource shipped with the program, not user input: no size limit.
    const auto text = readFileAtMost(*file, std::numeric_limits<std::uintmax_t>::max());
    if (!text) throw std::runtime_error("The roster scan reference database could not be read.");
    return decodeFile(*text);
}

}  // namespace raid
