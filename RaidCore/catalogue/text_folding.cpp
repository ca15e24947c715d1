#include "catalogue/text_folding.hpp"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <stdexcept>

namespace raid {

namespace {

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool isAsciiAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

std::string toUtf8(const icu::UnicodeString& text) {
    std::string out;
    text.toUTF8String(out);
    return out;
}

}  // namespace

std::string canonicalText(std::string_view text) {
    if (isAscii(text)) return std::string(text);
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) throw std::runtime_error("Unicode normalisation data is missing.");
    const icu::UnicodeString composed = nfc->normalize(
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size()))), status);
    if (U_FAILURE(status)) throw std::runtime_error("Unicode normalisation failed.");
    return toUtf8(composed);
}

bool canonicallyEqual(std::string_view a, std::string_view b) {
    if (a == b) return true;
    if (isAscii(a) && isAscii(b)) return false;
    return canonicalText(a) == canonicalText(b);
}

std::string foldForSearch(std::string_view text) {
    // Names are almost always ASCII; the full Unicode path costs a few microseconds.
    if (isAscii(text)) {
        std::string out(text);
        for (char& c : out) c = asciiLower(c);
        return out;
    }
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) throw std::runtime_error("Unicode normalisation data is missing.");
    icu::UnicodeString decomposed = nfd->normalize(
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size()))), status);
    // Diacritics are the non-spacing marks left after canonical decomposition.
    icu::UnicodeString stripped;
    for (int32_t i = 0; i < decomposed.length();) {
        const UChar32 c = decomposed.char32At(i);
        if (u_charType(c) != U_NON_SPACING_MARK) stripped.append(c);
        i += U16_LENGTH(c);
    }
    stripped.foldCase(U_FOLD_CASE_DEFAULT);
    stripped.toLower(icu::Locale::getRoot());
    icu::UnicodeString composed = nfc->normalize(stripped, status);
    if (U_FAILURE(status)) throw std::runtime_error("Unicode normalisation failed.");
    return toUtf8(composed);
}

std::vector<std::string> searchTokens(std::string_view text) {
    const std::string folded = foldForSearch(text);
    std::vector<std::string> tokens;
    std::string current;
    auto flush = [&] {
        if (!current.empty()) tokens.push_back(std::move(current));
        current.clear();
    };
    const auto* bytes = reinterpret_cast<const uint8_t*>(folded.data());
    const auto length = static_cast<int32_t>(folded.size());
    for (int32_t i = 0; i < length;) {
        const int32_t start = i;
        if (bytes[i] < 0x80) {
            ++i;
            if (isAsciiAlnum(static_cast<char>(bytes[start])))
                current += static_cast<char>(bytes[start]);
            else
                flush();
            continue;
        }
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (c >= 0 && (U_GET_GC_MASK(c) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)))
            current.append(folded, static_cast<std::size_t>(start), static_cast<std::size_t>(i - start));
        else
            flush();
    }
    flush();
    return tokens;
}

JoinedTokens joinedSearchTokens(std::string_view text) {
    JoinedTokens out;
    // The same as joining searchTokens(), without its allocations for the common ASCII name.
    if (isAscii(text)) {
        out.joined.reserve(text.size());
        bool inToken = false;
        for (char c : text) {
            const bool letterOrDigit = isAsciiAlnum(c);
            if (letterOrDigit) {
                if (!inToken) out.spans.emplace_back(out.joined.size(), out.joined.size());
                out.joined += asciiLower(c);
                out.spans.back().second = out.joined.size();
            }
            inToken = letterOrDigit;
        }
        return out;
    }
    for (std::string& token : searchTokens(text)) {
        out.spans.emplace_back(out.joined.size(), out.joined.size() + token.size());
        out.joined += token;
    }
    return out;
}

bool containsIgnoringCase(std::string_view text, std::string_view needle) {
    if (isAscii(text) && isAscii(needle)) {
        if (needle.empty()) return true;
        auto it = std::search(text.begin(), text.end(), needle.begin(), needle.end(),
                              [](char a, char b) { return asciiLower(a) == asciiLower(b); });
        return it != text.end();
    }
    auto fold = [](std::string_view s) {
        icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<int32_t>(s.size())));
        u.foldCase(U_FOLD_CASE_DEFAULT);
        return u;
    };
    return fold(text).indexOf(fold(needle)) >= 0;
}

struct NameCollator::Impl {
    std::unique_ptr<icu::Collator> collator;
};

NameCollator::NameCollator(std::string_view locale) : impl_(std::make_unique<Impl>()) {
    icu::Locale chosen = locale.empty() ? icu::Locale::getDefault() : icu::Locale(std::string(locale).c_str());
    const std::string_view variant = chosen.getVariant();
    const std::string_view language = chosen.getLanguage();
    if (variant == "POSIX" || language.empty() || language == "c") chosen = icu::Locale::getRoot();
    UErrorCode status = U_ZERO_ERROR;
    impl_->collator.reset(icu::Collator::createInstance(chosen, status));
    if (U_FAILURE(status) || !impl_->collator) {
        status = U_ZERO_ERROR;
        impl_->collator.reset(icu::Collator::createInstance(icu::Locale::getRoot(), status));
    }
    if (U_FAILURE(status) || !impl_->collator) throw std::runtime_error("Unicode collation data is missing.");
    // Secondary strength: accents still count, letter case does not.
    impl_->collator->setStrength(icu::Collator::SECONDARY);
}

NameCollator::~NameCollator() = default;
NameCollator::NameCollator(NameCollator&&) noexcept = default;
NameCollator& NameCollator::operator=(NameCollator&&) noexcept = default;

int NameCollator::compare(std::string_view a, std::string_view b) const {
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult r = impl_->collator->compareUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())),
                                                            icu::StringPiece(b.data(), static_cast<int32_t>(b.size())),
                                                            status);
    if (U_FAILURE(status)) return a.compare(b);
    return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

std::string NameCollator::sortKey(std::string_view text) const {
    const icu::UnicodeString u =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    std::string key(64, '\0');
    for (;;) {
        const int32_t needed = impl_->collator->getSortKey(u, reinterpret_cast<uint8_t*>(key.data()),
                                                           static_cast<int32_t>(key.size()));
        if (needed <= static_cast<int32_t>(key.size())) {
            key.resize(static_cast<std::size_t>(needed > 0 ? needed - 1 : 0));   // drop the terminating zero
            return key;
        }
        key.resize(static_cast<std::size_t>(needed));
    }
}

}  // namespace raid
