// Unicode text comparison for champion names and searches. Folding is the same in every
// locale, so nothing that decides an engine result depends on where the program runs; only
// NameCollator, which orders names for display, takes a locale.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace raid {

// The text in Unicode canonical composition (NFC): canonically equivalent texts ("é" as one
// character, or as "e" and a combining acute) give the same bytes, and the byte order of the
// results is the order of their Unicode scalar values. Identifiers that users type compare so.
std::string canonicalText(std::string_view text);
bool canonicallyEqual(std::string_view a, std::string_view b);

// Case- and diacritic-insensitive folding without a locale, then lower case: "Élan" and
// "ELAN" both give "elan".
std::string foldForSearch(std::string_view text);

// The folded text split at every character that is not a letter, mark or digit (Unicode
// categories L, M, N); empty pieces dropped, order kept.
std::vector<std::string> searchTokens(std::string_view text);

// searchTokens() run together, with where each token starts and ends in the joined text. The
// joined text is a name's key: names that differ only in case, accents, spaces or
// punctuation share it.
struct JoinedTokens {
    std::string joined;
    std::vector<std::pair<std::size_t, std::size_t>> spans;
};
JoinedTokens joinedSearchTokens(std::string_view text);

// Whether `text` contains `needle` ignoring letter case (Unicode default case folding, not
// the user's locale: a Turkish locale does not change the answer).
bool containsIgnoringCase(std::string_view text, std::string_view needle);

// Locale-aware, case-insensitive ordering of display names. An empty locale name means the
// user's current locale; the POSIX/C locale, which orders capitals before every small
// letter, is read as the root locale so that case is still ignored.
class NameCollator {
public:
    explicit NameCollator(std::string_view locale = {});
    ~NameCollator();
    NameCollator(NameCollator&&) noexcept;
    NameCollator& operator=(NameCollator&&) noexcept;

    // Negative, zero or positive, like strcmp.
    int compare(std::string_view a, std::string_view b) const;
    // Bytes whose plain comparison gives the same order as compare().
    std::string sortKey(std::string_view text) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace raid
