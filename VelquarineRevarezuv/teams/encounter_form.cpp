/*
 * Turns the encounter settings sheet's typed texts into numbers and keeps the sheet's working
 * state. make fills an EncounterForm from a stored context and roster, writing each stored number
 * and preset out as text. The widgets then edit those texts, the drafts and value directly. apply
 * reads every text back, rebuilds the presets from the switched-on drafts and runs the encounter's
 * checks. Each parser reports a fault by throwing raid::AccountSnapshotError through
 * refuseEncounterForm, and apply catches it and turns it into the form's error sentence.
 */
#include "teams/encounter_form.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include <locale.h>

#include "account/account_snapshot_error.hpp"
#include "clanboss/bounded_text.hpp"
#include "clanboss/note_text.hpp"

namespace vq {

namespace {

// Every parse failure leaves through here, so apply's one catch of raid::AccountSnapshotError sees
// each failure with the sentence passed in.
[[noreturn]] void refuseEncounterForm(std::string_view sentence) {
    throw raid::AccountSnapshotError(std::string(sentence));
}

// Pieces between separators, the empty ones dropped (",,2," gives one piece).
std::vector<std::string_view> nonEmptyPieces(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        // Past the last separator find returns npos, and min clamps it to the end, so the final
        // piece is still taken and start then becomes size + 1, which stops the loop.
        const std::size_t end = std::min(text.find(separator, start), text.size());
        // Zero-length ranges, from adjacent separators or from a separator at either end, are
        // skipped; for example, ",2" checks [0,0) and then [1,2).
        if (end > start) pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

template <class Numbers>
std::string joinedNumbers(const Numbers& numbers) {
    std::string text;
    // Each element is converted to std::int64_t and written in decimal, and the elements are
    // joined by commas with no spaces.
    for (const std::int64_t number : numbers) {
        if (!text.empty()) text += ',';
        text += std::to_string(number);
    }
    return text;
}

// The C locale, whatever the process's own (the window sets it from the user's).
locale_t cNumberLocale() {
    // A function-local static, made on the first call and shared by every later one; strtod_l with
    // it reads "." as the point whatever locale the process uses.
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    return locale;
}

// An optional sign, decimal digits with at most one point among or around them, and an
// optional exponent: the C library's decimal form. Its hexadecimal form ("0x10", "0x1p4"),
// "inf" and "nan" are no numbers a player types here.
bool isDecimalNumberText(std::string_view text) {
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    std::size_t i = 0;
    // Advances i over a run of ASCII digits and returns how many it passed, so each call both
    // consumes and counts.
    const auto digits = [&] {
        const std::size_t start = i;
        while (i < text.size() && isDigit(text[i])) ++i;
        return i - start;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    // Digits before and after the point count together: ".5" and "5." each have one and pass,
    // while "." alone has none and fails below.
    std::size_t mantissaDigits = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissaDigits += digits();
    }
    if (mantissaDigits == 0) return false;
    // An exponent marker needs at least one digit after its optional sign, so "1e" and "1e+" fail.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    // Anything left over, such as a second point, the "x" of "0x10" or trailing words, makes the
    // text fail.
    return i == text.size();
}

}  // namespace

std::optional<double> readFiniteNumber(std::string_view text) {
    // Copied into a std::string so that strtod_l gets a NUL-terminated buffer.
    const std::string trimmed(raid::trimWhiteSpaceAndLineBreaks(text));
    // The shape check runs first, so the forms that strtod accepts beyond the plain decimal one
    // never reach it.
    if (trimmed.empty() || !isDecimalNumberText(trimmed)) return std::nullopt;
    char* end = nullptr;
    // Example: "1e400" passes the shape check but converts to infinity, which isfinite refuses
    // below.
    const double value = strtod_l(trimmed.c_str(), &end, cNumberLocale());
    // Nothing left over (an inner NUL ends the conversion early and so refuses the text).
    if (end != trimmed.c_str() + trimmed.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<std::int64_t> parseWholeNumber(std::string_view text) {
    std::string_view trimmed = raid::trimWhiteSpaceAndLineBreaks(text);
    if (trimmed.empty()) return std::nullopt;
    // Only one sign is stripped, so "+-5" leaves "-5", and that '-' then fails the digit check.
    const bool negative = trimmed.front() == '-';
    if (negative || trimmed.front() == '+') trimmed.remove_prefix(1);
    if (trimmed.empty() || !std::all_of(trimmed.begin(), trimmed.end(), [](char c) { return c >= '0' && c <= '9'; }))
        refuseEncounterForm(kWholeNumberSentence);
    // The magnitude of the most negative value does not fit: read the sign with the digits.
    const std::string digits = (negative ? "-" : "") + std::string(trimmed);
    std::int64_t value = 0;
    // from_chars reports result_out_of_range for "9223372036854775808", one past the largest
    // value, so the text is refused; "-9223372036854775808" fits because the sign is read together
    // with the digits.
    const auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || stop != digits.data() + digits.size()) refuseEncounterForm(kWholeNumberSentence);
    return value;
}

std::optional<double> parseNumber(std::string_view text) {
    // Blankness is checked before reading, so a blank field is absent, while any other text that
    // readFiniteNumber refuses makes parseNumber throw.
    if (raid::trimWhiteSpaceAndLineBreaks(text).empty()) return std::nullopt;
    const auto value = readFiniteNumber(text);
    if (!value) refuseEncounterForm(kNumberSentence);
    return value;
}

std::vector<std::int64_t> parseSkillList(std::string_view text) {
    std::vector<std::int64_t> numbers;
    // Empty pieces are already gone at this point, so ",," gives an empty list.
    for (const std::string_view piece : nonEmptyPieces(text, ',')) {
        const auto number = parseWholeNumber(piece);
        // parseWholeNumber throws on its own for non-digits, so a nullopt here only means a piece
        // of blanks, as in "2, ,3".
        if (!number) refuseEncounterForm(kMissingSkillSentence);
        numbers.push_back(*number);
    }
    return numbers;
}

std::map<std::int64_t, std::int64_t> parseCooldowns(std::string_view text) {
    std::map<std::int64_t, std::int64_t> cooldowns;
    for (const std::string_view piece : nonEmptyPieces(text, ',')) {
        // A piece of blanks is not dropped: it is one part, not two.
        const auto parts = nonEmptyPieces(piece, '=');
        // "2=" and "=4" each give one part and "2=4=6" gives three, and all of them are refused.
        if (parts.size() != 2) refuseEncounterForm(kCooldownSentence);
        const auto skill = parseWholeNumber(parts[0]);
        if (!skill) refuseEncounterForm(kCooldownSentence);
        const auto turns = parseWholeNumber(parts[1]);
        if (!turns) refuseEncounterForm(kCooldownSentence);
        // emplace keeps the first value and reports false for a repeated skill, so "2=4,2=5" is
        // refused instead of overwriting the first value.
        if (!cooldowns.emplace(*skill, *turns).second) refuseEncounterForm(kCooldownSentence);
    }
    return cooldowns;
}

PresetDraft PresetDraft::from(const std::optional<raid::BattleSkillPreset>& preset) {
    // Without a stored preset the draft is the default one: switched off, with every text empty.
    if (!preset) return {};
    PresetDraft draft;
    draft.enabled = true;
    draft.disabled = joinedNumbers(preset->disabled);
    draft.priorities = joinedNumbers(preset->priorities);
    // A preset without an opener leaves the opener text blank, and parseWholeNumber reads that
    // back as absent.
    if (preset->opener) draft.opener = std::to_string(*preset->opener);
    // The cooldowns are written in the container's iteration order, as skill=turns pairs joined by
    // commas.
    for (const auto& [skill, turns] : preset->cooldowns) {
        if (!draft.cooldowns.empty()) draft.cooldowns += ',';
        draft.cooldowns += std::to_string(skill) + "=" + std::to_string(turns);
    }
    return draft;
}

EncounterSections encounterSections(raid::GameContent content, bool rosterIsEmpty) {
    using raid::GameContent;
    const bool arena = content == GameContent::arenaOffense || content == GameContent::arenaDefense;
    EncounterSections sections;
    // Example: fireKnight is neither an arena, Clan Boss nor Hydra, so its stage section is on,
    // and it is the only content with shieldHits on.
    sections.stage = !arena && content != GameContent::clanBoss && content != GameContent::hydra;
    sections.hydra = content == GameContent::hydra;
    sections.bossNumbers = !arena;
    sections.shieldHits = content == GameContent::fireKnight;
    sections.presets = !rosterIsEmpty;
    return sections;
}

std::vector<std::string> presetSkillLines(const raid::Champion& champion) {
    std::vector<std::string> lines;
    // Counting from zero with a pre-increment numbers the actions A1, A2 and so on, in
    // activeSkills order.
    std::int64_t action = 0;
    // A skill without a cooldown is listed with cooldown 1.
    for (const raid::Skill* skill : champion.activeSkills())
        lines.push_back("A" + std::to_string(++action) + " \u00b7 " + skill->name + " \u00b7 cooldown " +
                        std::to_string(skill->cooldown.value_or(1)));
    return lines;
}

EncounterForm EncounterForm::make(raid::GameContent content, std::vector<raid::Champion> roster,
                                  raid::EncounterContext context) {
    EncounterForm form;
    form.content = content;
    // With an empty stored preset list the first champion as the caller passed them is chosen.
    if (!roster.empty()) form.selectedChampion = roster.front().id;
    // The first stored preset, in map order, whose id is in the roster replaces the default above;
    // a preset naming a champion outside the roster is skipped here but still gets a draft below.
    for (const auto& [id, preset] : context.presets) {   // ascending by id
        const bool inRoster =
            std::any_of(roster.begin(), roster.end(), [&id = id](const raid::Champion& c) { return c.id == id; });
        if (inRoster) {
            form.selectedChampion = id;
            break;
        }
    }
    // The selection was read from roster.front() before this sort, so it is the caller's first
    // champion, not the first by name; stable_sort keeps champions with equal names in the
    // caller's order.
    std::stable_sort(roster.begin(), roster.end(),
                     [](const raid::Champion& a, const raid::Champion& b) { return a.name < b.name; });
    form.roster = std::move(roster);
    if (context.stage) form.stage = std::to_string(*context.stage);
    if (context.shieldHits) form.shieldHits = std::to_string(*context.shieldHits);
    if (context.bossSpeed) form.speed = raid::decimalText(*context.bossSpeed);
    if (context.accuracyReference) form.accuracy = raid::decimalText(*context.accuracyReference);
    // Every stored preset gets a switched-on draft, including those for champions outside the
    // roster, so apply rebuilds them too.
    for (const auto& [id, preset] : context.presets) form.drafts.emplace(id, PresetDraft::from(preset));
    // context is moved last because the loops above still read its presets.
    form.value = std::move(context);
    return form;
}

bool EncounterForm::headStartsActive(raid::HydraHead head) const {
    // Only the first entry for a head is read.
    for (const raid::HydraHeadContext& entry : value.heads)
        if (entry.head == head) return entry.startsActive;
    return false;
}

std::optional<raid::Affinity> EncounterForm::headAffinity(raid::HydraHead head) const {
    for (const raid::HydraHeadContext& entry : value.heads)
        if (entry.head == head) return entry.affinity;
    return std::nullopt;
}

namespace {

raid::HydraHeadContext& headEntry(raid::EncounterContext& context, raid::HydraHead head) {
    for (raid::HydraHeadContext& entry : context.heads)
        if (entry.head == head) return entry;
    // A new entry has no affinity and is not active; the returned reference stays valid only until
    // heads grows again.
    context.heads.push_back(raid::HydraHeadContext{head, std::nullopt, false});
    return context.heads.back();
}

}  // namespace

void EncounterForm::setHeadStartsActive(raid::HydraHead head, bool startsActive) {
    headEntry(value, head).startsActive = startsActive;
}

void EncounterForm::setHeadAffinity(raid::HydraHead head, std::optional<raid::Affinity> affinity) {
    headEntry(value, head).affinity = affinity;
}

const raid::Champion* EncounterForm::selectedRosterChampion() const {
    for (const raid::Champion& champion : roster)
        if (champion.id == selectedChampion) return &champion;
    return nullptr;
}

const PresetDraft* EncounterForm::selectedDraft() const {
    const auto draft = drafts.find(selectedChampion);
    return draft == drafts.end() ? nullptr : &draft->second;
}

// operator[] inserts a default, switched-off draft for a champion that has none, so editing alone
// adds an entry, and apply skips it until enabled is set.
PresetDraft& EncounterForm::editSelectedDraft() { return drafts[selectedChampion]; }

bool EncounterForm::showsPresetFields() const {
    const PresetDraft* draft = selectedDraft();
    return draft && draft->enabled;
}

// The roster, content, selectedChampion and error are left as they were.
void EncounterForm::reset() {
    value = raid::EncounterContext{};
    stage.clear();
    speed.clear();
    accuracy.clear();
    shieldHits.clear();
    drafts.clear();
}

std::optional<raid::EncounterContext> EncounterForm::apply() {
    try {
        // Every text is read whatever the content, so a number the sheet does not show for it
        // passes through as it was stored.
        value.stage = parseWholeNumber(stage);
        value.bossSpeed = parseNumber(speed);
        value.accuracyReference = parseNumber(accuracy);
        value.shieldHits = parseWholeNumber(shieldHits);
        // Stored presets are dropped here and come back only from switched-on drafts; make gave
        // each stored preset a draft, so a preset survives unless its draft is switched off.
        value.presets.clear();
        // Drafts are read in ascending id order, and within one draft the cooldowns come first, so
        // the first fault in that order gives the sentence.
        for (const auto& [id, draft] : drafts) {
            if (!draft.enabled) continue;
            auto cooldowns = parseCooldowns(draft.cooldowns);
            auto disabled = parseSkillList(draft.disabled);
            auto priorities = parseSkillList(draft.priorities);
            const auto opener = parseWholeNumber(draft.opener);
            value.presets[id] =
                raid::BattleSkillPreset::make(std::move(disabled), std::move(priorities), opener, std::move(cooldowns));
        }
        value.validate();
        // Only to refuse a preset naming an action the champion lacks; the result is not kept.
        for (const raid::Champion& champion : roster) (void)value.applyPreset(champion, content);
    } catch (const raid::AccountSnapshotError& failure) {
        error = failure.what();
        return std::nullopt;
    }
    // A success clears the sentence left by an earlier failed Apply.
    error.reset();
    return value;
}

}  // namespace vq
