// The game's static definitions of every hero type and skill type, thirteen enumerations and
// the localised texts, copied raw into one JSON document ("velquarine_static_definitions")
// for reading by hand: each object with its class name and its instance fields, walked
// within the "SharedModel." namespace to a fixed depth, with markers where it stops.
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <stop_token>
#include <string>

#include "common/user_facing_error.hpp"
#include "reader/reader_context.hpp"

namespace json {
class Value;
}

namespace raid::reader {

// A document may hold at most this many bytes: the game's own definitions take a few tens of
// MiB, and a walk through memory made to look like more is stopped here.
inline constexpr std::size_t kStaticDefinitionsSizeLimit = 134217728;

// A failure at one place of the walk: "hero[7]", "skill[9]" or "Class.Field", with what was
// being done there and the failure itself, which may be another such failure further in.
class RaidDefinitionReadFailure : public UserFacingError {
public:
    RaidDefinitionReadFailure(std::string path, std::exception_ptr underlying, std::optional<std::string> context);

    const std::string& path() const { return path_; }
    const std::exception_ptr& underlying() const { return underlying_; }
    const std::optional<std::string>& context() const { return context_; }

private:
    std::string path_;
    std::exception_ptr underlying_;
    std::optional<std::string> context_;
};

// True when the failure, looked through every RaidDefinitionReadFailure, is an invalid read
// or a change of the game's data: what moving objects cause.
bool isRetryableDefinitionError(const std::exception_ptr& error);

struct DefinitionExporter {
    IL2CPPRuntime& runtime;
    std::stop_token stop;
    std::int64_t exported = 0;  // objects of this document so far
    std::size_t bytes = 0;      // about what the document takes so far

    json::Value exportDefinition(std::uint64_t object, int depth);
    json::Value exportReference(std::uint64_t reference, int depth);
};

// One document as JSON bytes. `capturedAt` is seconds since 1970.
std::string readStaticDefinitions(const ReaderContext& context, double capturedAt, const std::stop_token& stop = {});

}  // namespace raid::reader
