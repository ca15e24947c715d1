/*
 * Builds each ReaderError's sentence once, in the constructor, from its kind and payload, and
 * answers the typed accessors from the stored variant. Each factory pairs its kind with one
 * payload alternative. invalidMetadata and runtime take a string; unsupportedMetadata,
 * processAccess and memoryRead take an int64, the int32 errno codes widened; unmappedChampions
 * takes a list of names; the other three take monostate. describe depends on that pairing:
 * std::get on a different alternative would throw while the error is being built.
 */
#include "reader/reader_error.hpp"

#include <cerrno>
#include <utility>

#include "reader/process/access_advice.hpp"

namespace raid::reader {

namespace {

// Puts ", " between names but not after the last: {"Kael", "Zoë"} gives "Kael, Zoë", and an empty
// list gives "".
std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += ", ";
        out += names[i];
    }
    return out;
}

// Linux has no authorization prompt: the sentence says what the player can do, by the cause
// the kernel gave. EPERM is Yama's ptrace scope or a game that only a capable reader may
// read; EACCES a game of another user, whose /proc files are closed to us.
std::string accessSentence(std::int64_t code) {
    // The code is printed as given, sign included: processAccess(-1) opens with "(-1). ".
    const std::string opening = "Linux did not allow access to RAID (" + std::to_string(code) + "). ";
    // For EPERM the sentence offers a restart through Plarium Play, or the ways readPermissionWays
    // lists for the reader programs found installed.
    if (code == EPERM)
        return opening +
               "Quit RAID and Plarium Play and open them again with Open Plarium Play in Velquarine, or " +
               readPermissionWays(installedReaderPrograms()) + ". Then try again.";
    if (code == EACCES)
        return opening + "RAID runs as another user: run RAID as the same user as Velquarine, then try again.";
    // Any other code, negative ones included, gets one general sentence that names all three
    // remedies.
    return opening +
           "Run RAID as the same user as Velquarine, give Velquarine CAP_SYS_PTRACE or set kernel.yama.ptrace_scope "
           "to 0, then try again.";
}

std::string describe(ReaderError::Kind kind, const std::variant<std::monostate, std::string, std::int64_t,
                                                                std::vector<std::string>>& payload) {
    using Kind = ReaderError::Kind;
    // The lambdas read the payload only when called, so each case takes only the alternative its
    // factory stored.
    const auto text = [&] { return std::get<std::string>(payload); };
    const auto number = [&] { return std::to_string(std::get<std::int64_t>(payload)); };
    switch (kind) {
    case Kind::invalidMetadata: return "Invalid RAID metadata: " + text() + ".";
    case Kind::unsupportedMetadata: return "Metadata version " + number() + " needs a reader update.";
    // Passes the raw number rather than its text, so accessSentence can compare it with the errno
    // values.
    case Kind::processAccess: return accessSentence(std::get<std::int64_t>(payload));
    case Kind::memoryRead:
        return "RAID memory could not be read (" + number() + "). The game may have closed or changed.";
    case Kind::runtime: return "RAID reader: " + text() + ". Keeping the last successful capture.";
    case Kind::unmappedChampions:
        return "The catalog could not identify: " + joined(std::get<std::vector<std::string>>(payload)) +
               ". The complete capture was kept out of sync.";
    case Kind::invalidRead: return "The reader rejected an invalid memory range.";
    case Kind::gameNotRunning: return "Open RAID through Plarium Play, then check again.";
    case Kind::changingAccount:
        return "RAID changed during capture. Try again when the account has finished loading.";
    }
    // Reached only for a Kind value outside the enumerators; such an error gets an empty sentence.
    return {};
}

}  // namespace

// The base class is initialized before the members, so describe reads the payload before payload_
// moves it away.
ReaderError::ReaderError(Kind kind, Payload payload)
    : UserFacingError(describe(kind, payload)), kind_(kind), payload_(std::move(payload)) {}

ReaderError ReaderError::invalidMetadata(std::string text) { return {Kind::invalidMetadata, std::move(text)}; }
ReaderError ReaderError::unsupportedMetadata(std::int64_t version) { return {Kind::unsupportedMetadata, version}; }
// The errno is widened to int64 to share an alternative with unsupportedMetadata, so number()
// gives the code back: processAccess(13).number() is 13.
ReaderError ReaderError::processAccess(std::int32_t code) { return {Kind::processAccess, std::int64_t{code}}; }
ReaderError ReaderError::memoryRead(std::int32_t code) { return {Kind::memoryRead, std::int64_t{code}}; }
ReaderError ReaderError::runtime(std::string text) { return {Kind::runtime, std::move(text)}; }
ReaderError ReaderError::unmappedChampions(std::vector<std::string> names) {
    return {Kind::unmappedChampions, std::move(names)};
}
ReaderError ReaderError::invalidRead() { return {Kind::invalidRead, std::monostate{}}; }
ReaderError ReaderError::gameNotRunning() { return {Kind::gameNotRunning, std::monostate{}}; }
ReaderError ReaderError::changingAccount() { return {Kind::changingAccount, std::monostate{}}; }

// The static empty string keeps the returned reference valid for cases that hold no text.
const std::string& ReaderError::text() const {
    static const std::string empty;
    const auto* text = std::get_if<std::string>(&payload_);
    return text != nullptr ? *text : empty;
}

std::int64_t ReaderError::number() const {
    const auto* number = std::get_if<std::int64_t>(&payload_);
    return number != nullptr ? *number : 0;
}

const std::vector<std::string>& ReaderError::names() const {
    static const std::vector<std::string> empty;
    const auto* names = std::get_if<std::vector<std::string>>(&payload_);
    return names != nullptr ? *names : empty;
}

// The sentence is derived from kind and payload, so comparing those two is enough. Variant
// equality needs the same alternative with equal values, and the comparison of name lists depends
// on their order.
bool operator==(const ReaderError& a, const ReaderError& b) {
    return a.kind_ == b.kind_ && a.payload_ == b.payload_;
}

}  // namespace raid::reader
