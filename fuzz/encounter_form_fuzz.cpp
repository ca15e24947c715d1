// The encounter sheet's form on arbitrary typing: Apply may refuse with a sentence, never crash,
// and a refused Apply keeps every text and draft as typed. What Apply accepts is a valid
// encounter; a sheet opened on it shows texts and drafts that Apply reads back to the same
// encounter. The input picks the content, and the goal and Hydra difficulty (its first two bytes), then gives the texts
// separated by '|': stage, boss speed, accuracy, shield hits, and per preset draft a champion
// (a letter: a, b, ... for the roster in order, anything else for a champion not in it, upper
// case when switched on), its disabled skills, priorities, opener and cooldowns.
// Seeds: fuzz/encounter_form_corpus.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "account/account_snapshot_error.hpp"
#include "catalogue/champion_dataset.hpp"
#include "teams/encounter_form.hpp"

namespace {

const std::vector<raid::Champion>& roster() {
    static const std::vector<raid::Champion> champions =
        raid::ChampionDataset::load(VQ_SOURCE_DIR "/RaidCore/catalogue/testdata/small_catalogue.json").champions;
    return champions;
}

std::vector<std::string> fields(std::string_view text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('|', start);
        pieces.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return pieces;
        start = end + 1;
    }
}

void typeInto(vq::EncounterForm& form, const std::vector<std::string>& typed) {
    std::string* texts[] = {&form.stage, &form.speed, &form.accuracy, &form.shieldHits};
    for (std::size_t i = 0; i < 4 && i < typed.size(); ++i) *texts[i] = typed[i];
    for (std::size_t at = 4; at + 4 < typed.size(); at += 5) {
        const std::string& who = typed[at];
        const char letter = who.empty() ? '?' : who.front();
        const std::size_t index = static_cast<std::size_t>((letter | 0x20) - 'a');
        form.selectedChampion = index < roster().size() ? roster()[index].id : "not_in_roster";
        vq::PresetDraft& draft = form.editSelectedDraft();
        draft.enabled = letter >= 'A' && letter <= 'Z';
        draft.disabled = typed[at + 1];
        draft.priorities = typed[at + 2];
        draft.opener = typed[at + 3];
        draft.cooldowns = typed[at + 4];
    }
}

struct Typed {
    std::string stage, speed, accuracy, shieldHits;
    std::map<std::string, vq::PresetDraft> drafts;
    explicit Typed(const vq::EncounterForm& form)
        : stage(form.stage), speed(form.speed), accuracy(form.accuracy), shieldHits(form.shieldHits), drafts(form.drafts) {}
    friend bool operator==(const Typed&, const Typed&) = default;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    (void)roster();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const auto content = raid::kAllGameContents[data[0] % raid::kAllGameContents.size()];
    raid::EncounterContext start;
    start.goal = raid::kAllSelectionGoals[data[1] % raid::kAllSelectionGoals.size()];
    if (data[1] & 0x80) start.hydraDifficulty = raid::kAllHydraDifficulties[(data[1] >> 3) % 4];
    vq::EncounterForm form = vq::EncounterForm::make(content, roster(), start);
    typeInto(form, fields(std::string_view(reinterpret_cast<const char*>(data) + 2, size - 2)));

    const Typed typed(form);
    const auto applied = form.apply();
    if (!applied) {
        if (!form.error || form.error->empty() || !(Typed(form) == typed)) std::abort();
        return 0;
    }
    if (form.error) std::abort();
    applied->validate();   // a refusal escapes: Apply let an invalid encounter through

    vq::EncounterForm reopened = vq::EncounterForm::make(content, roster(), *applied);
    const auto again = reopened.apply();
    if (!again || !(*again == *applied)) std::abort();
    return 0;
}
