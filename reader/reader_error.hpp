// The one error of the game account reader: nine cases, each with the sentence a person
// sees. Callers tell cases apart by kind() or by equality with a value made here.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "common/user_facing_error.hpp"

namespace raid::reader {

class ReaderError : public UserFacingError {
public:
    enum class Kind {
        invalidMetadata,
        unsupportedMetadata,
        processAccess,
        memoryRead,
        runtime,
        unmappedChampions,
        invalidRead,
        gameNotRunning,
        changingAccount,
    };

    // `text` names the failed check, lower case first and without a final period.
    static ReaderError invalidMetadata(std::string text);
    static ReaderError unsupportedMetadata(std::int64_t version);
    // `code` is the errno the kernel gave.
    static ReaderError processAccess(std::int32_t code);
    static ReaderError memoryRead(std::int32_t code);
    // `text` says which game object has an unexpected shape, lower case first, no period.
    static ReaderError runtime(std::string text);
    static ReaderError unmappedChampions(std::vector<std::string> names);
    static ReaderError invalidRead();
    static ReaderError gameNotRunning();
    static ReaderError changingAccount();

    Kind kind() const { return kind_; }
    // The payload of invalidMetadata and runtime; empty for the other cases.
    const std::string& text() const;
    // The payload of unsupportedMetadata, processAccess and memoryRead; 0 otherwise.
    std::int64_t number() const;
    // The payload of unmappedChampions; empty otherwise.
    const std::vector<std::string>& names() const;

    // The user-facing description; the same text as what().
    std::string errorDescription() const { return what(); }

    // Same case and equal payloads.
    friend bool operator==(const ReaderError& a, const ReaderError& b);

private:
    using Payload = std::variant<std::monostate, std::string, std::int64_t, std::vector<std::string>>;
    ReaderError(Kind kind, Payload payload);

    Kind kind_;
    Payload payload_;
};

}  // namespace raid::reader
