/*
 * Builds the review's words as plain strings: each card's caption and row model from its scan
 * status, reads and alternatives, the review state's choices and the owned-copy counts, plus the
 * fixed texts of join checks, the scan summary, the identification sheet and the import result.
 * Names of alternatives go through ICU's list formatter for the locale, with a plain " or " join
 * when ICU fails. reviewCardRow is where the pieces meet: it asks the review state for the card's
 * champion, identification and selection, then fills the title, caption and flags. Counts pick
 * singular or plural wording by comparing with 1 or 2.
 */
#include "import/roster_review_text.hpp"

#include <memory>

#include <unicode/listformatter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "catalogue/champion_search.hpp"
#include "champions/champion_vocabulary.hpp"
#include "ui/qt_text.hpp"

namespace vq {

namespace {

using Status = raid::RosterScanCard::Status;

// QString and icu::UnicodeString both hold UTF-16, so the cast hands over the same code units
// without converting; the length is in code units, so surrogate pairs pass through whole.
icu::UnicodeString reviewIcuText(const QString& text) {
    return icu::UnicodeString(reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()));
}

}  // namespace

QString disjunctionList(const QStringList& names, const QLocale& locale) {
    // ICU is only asked for two or more names: none gives an empty string, and {"Athel"} gives
    // "Athel" as it stands.
    if (names.size() < 2) return names.isEmpty() ? QString() : names.front();
    UErrorCode status = U_ZERO_ERROR;
    // An 'or' list in the wide width for the locale's name; for English three names give "Kael,
    // Athel, or Elhain" and for German two give "Kael oder Athel", as the test checks.
    const std::unique_ptr<icu::ListFormatter> formatter(icu::ListFormatter::createInstance(
        icu::Locale(locale.name().toUtf8().constData()), ULISTFMT_TYPE_OR, ULISTFMT_WIDTH_WIDE, status));
    // A null formatter or a failed status skips ICU entirely; a failure inside format also falls
    // through to the plain join below.
    if (formatter && U_SUCCESS(status)) {
        std::vector<icu::UnicodeString> items;
        for (const QString& name : names) items.push_back(reviewIcuText(name));
        icu::UnicodeString joined;
        formatter->format(items.data(), int32_t(items.size()), joined, status);
        // Copies the joined UTF-16 buffer into a QString of its length.
        if (U_SUCCESS(status)) return QString(reinterpret_cast<const QChar*>(joined.getBuffer()), joined.length());
    }
    // Joins every name with " or ", with no serial comma: "Kael or Athel or Elhain".
    return names.join(QStringLiteral(" or "));
}

QString reviewCardLocation(const raid::RosterScanCard& card) {
    if (card.reads.empty()) return {};
    const raid::RosterScanCellRead& first = card.reads.front();
    // Page, row and column are counted from 0 in the read and shown from 1: page 1, row 2, column
    // 4 reads "Screenshot 2 · row 3, card 5".
    return QStringLiteral("Screenshot %1 \u00b7 row %2, card %3").arg(first.page + 1).arg(first.row + 1).arg(first.column + 1);
}

QString reviewAlternativesText(const raid::RosterScanCard& card, const raid::ChampionDataset& catalogue,
                               const QLocale& locale) {
    QStringList names;
    // Only the first two alternatives are looked at; one the catalogue lacks is dropped without
    // the third taking its place, so {"no_such_champion", "athel"} names only Athel and a third
    // alternative is never shown.
    for (std::size_t i = 0; i < card.alternatives.size() && i < 2; ++i)
        if (const raid::Champion* champion = catalogue.champion(card.alternatives[i])) names << qtext(champion->name);
    return disjunctionList(names, locale);
}

QString reviewCardCaption(const raid::RosterScanCard& card, bool identifiedByUser, const raid::ChampionDataset& catalogue,
                          const QLocale& locale) {
    // An identification outranks every status, so a close call the user settled only says
    // "Identified by you".
    if (identifiedByUser) return QStringLiteral("Identified by you");
    switch (card.status) {
        case Status::confident:
            // A confident read that another card shares is shown as a possible second copy before
            // its location is shown.
            if (card.otherCardsWithSameChampion >= 1)
                return QStringLiteral("Also read on another card. A second copy, or a look-alike?");
            return reviewCardLocation(card);
        case Status::closeCall:
            // With no alternatives there is nothing to name, so the caption just asks for a check.
            if (card.alternatives.empty()) return QStringLiteral("Close call: check this card");
            return QStringLiteral("Close call: could also be ") + reviewAlternativesText(card, catalogue, locale);
        case Status::screenshotsDisagree:
            return QStringLiteral("Screenshots disagree: also read as ") + reviewAlternativesText(card, catalogue, locale);
        case Status::unrecognized:
            return QStringLiteral("Not recognized: tap to identify");
        // Breaks to the closing return, which also covers any status value not listed in the
        // switch.
        case Status::probablyEmpty:
            break;
    }
    return QStringLiteral("Looks like an empty slot");
}

RosterReviewCardRowModel reviewCardRow(const raid::RosterScanCard& card, const RosterImportReviewState& state,
                                       const raid::ChampionDataset& catalogue, const OwnedCopyCounts& owned,
                                       const QLocale& locale) {
    RosterReviewCardRowModel row;
    row.cardID = card.id;
    // The champion comes from the review state, not straight from card.championID, so a user's
    // identification replaces the scan's read here.
    const std::optional<std::string> championID = state.cardChampion(card);
    if (championID) {
        // The catalogue gives null for an ID it lacks, leaving the title "Unrecognized card", but
        // the owned count is still looked up by that ID.
        row.champion = catalogue.champion(*championID);
        if (const auto found = owned.find(*championID); found != owned.end()) row.ownedCopies = found->second;
    }
    row.title = row.champion ? qtext(row.champion->name) : QStringLiteral("Unrecognized card");
    const bool identified = state.isIdentified(card.id);
    row.caption = reviewCardCaption(card, identified, catalogue, locale);
    const bool flagged = card.needsAttention();
    // An identification clears the orange caption even while the read itself still needs
    // attention.
    row.needsAttention = flagged && !identified;
    // The owned badge replaces the control only for a clean card whose champion is in the owned
    // map; presence in the map decides, not the count. Owned but flagged cards stay selectable,
    // e.g. coldheart owned twice as a close call.
    row.isSelectable = !row.ownedCopies || flagged;
    row.isSelected = state.isSelected(card.id);
    return row;
}

QString onYourRosterText(std::int64_t ownedCopies) {
    // Counts below 2 show no multiplier; 2 gives "On your roster ×2".
    return ownedCopies < 2 ? QStringLiteral("On your roster") : QStringLiteral("On your roster \u00d7%1").arg(ownedCopies);
}

QString onRosterBadgeText(std::optional<std::int64_t> ownedCopies) {
    // No count, or one below 2, leaves the multiplier off; 3 gives "On roster ×3".
    if (!ownedCopies || *ownedCopies < 2) return QStringLiteral("On roster");
    return QStringLiteral("On roster \u00d7%1").arg(*ownedCopies);
}

QString joinCheckTitle(std::int64_t previousNumber, std::int64_t nextNumber) {
    return QStringLiteral("Screenshots %1 and %2").arg(previousNumber).arg(nextNumber);
}

QString joinLastRowText(std::int64_t previousNumber) { return QStringLiteral("Screenshot %1, last row").arg(previousNumber); }

QString joinFirstRowText(std::int64_t nextNumber) { return QStringLiteral("Screenshot %1, first row").arg(nextNumber); }

QString joinCheckNote(bool keepSeparate) {
    return keepSeparate ? QStringLiteral("Both rows are kept, as separate cards below.") : QStringLiteral("Counted once.");
}

QString skippedScreenshotsLine(std::int64_t skipped) {
    // %2 fills the plural ending and verb together: 1 gives "1 screenshot was skipped", 2 gives "2
    // screenshots were skipped".
    return QStringLiteral("%1 screenshot%2 skipped: no champion grid.")
        .arg(skipped)
        .arg(skipped == 1 ? QStringLiteral(" was") : QStringLiteral("s were"));
}

QString noOverlapLine(std::int64_t previousNumber, std::int64_t nextNumber) {
    return QStringLiteral("Screenshots %1 and %2 didn\u2019t overlap, so nothing was merged between them. Champions that "
                          "appear in both are flagged below.")
        .arg(previousNumber)
        .arg(nextNumber);
}

QString reviewAddTitle(std::int64_t pendingChanges) { return QStringLiteral("Add %1").arg(pendingChanges); }

QString selectAllNewTitle(bool allSelected) {
    return allSelected ? QStringLiteral("Deselect all") : QStringLiteral("Select all");
}

CardIdentifyTexts cardIdentifyTexts(const raid::RosterScanCard& card) {
    switch (card.status) {
        case Status::confident:
            // As in the caption, a confident read shared with another card is treated as a
            // possible duplicate first.
            if (card.otherCardsWithSameChampion >= 1)
                return {QStringLiteral("Read on more than one card"),
                        QStringLiteral("Another card was read as the same champion. Raid shows each copy as its own "
                                       "card, so keep both only if you own two.")};
            return {QStringLiteral("Recognized"), QStringLiteral("Pick a different champion if this isn\u2019t right.")};
        case Status::closeCall:
            return {QStringLiteral("Close call"),
                    QStringLiteral("This card looks a lot like other champions. Pick the one that matches.")};
        case Status::screenshotsDisagree:
            return {QStringLiteral("Screenshots disagree"),
                    QStringLiteral("Overlapping screenshots read this card differently. Pick the one that matches.")};
        case Status::unrecognized:
            return {QStringLiteral("Not recognized"), QStringLiteral("Pick the champion below, or search for it.")};
        // Breaks to the closing return, which also covers any status value not listed.
        case Status::probablyEmpty:
            break;
    }
    return {QStringLiteral("Probably an empty slot"),
            QStringLiteral("This looks like an empty roster slot. If there\u2019s a champion, search for it.")};
}

std::vector<const raid::Champion*> identifySearchResults(const raid::ChampionDataset& catalogue, const QString& text) {
    std::vector<const raid::Champion*> found = raid::ChampionSearch::search(catalogue.champions, text.toStdString());
    // Keeps the first 40 in the search's own order; a one-letter query against the shipped
    // catalogue reaches this cap.
    if (found.size() > 40) found.resize(40);
    return found;
}

QString identifyRowSubtitle(const raid::Champion& champion) {
    return qtext(displayName(champion.rarity)) + QStringLiteral(" \u00b7 ") + qtext(displayName(champion.affinity));
}

QString identifyNoMatchText(const QString& text) { return QStringLiteral("No champion matches \u201c%1\u201d.").arg(text); }

QString importResultTitle(std::int64_t added) {
    // 0 and 1 get their own wording; every other count takes the plural form.
    if (added == 0) return QStringLiteral("Your roster is up to date");
    if (added == 1) return QStringLiteral("Added 1 champion");
    return QStringLiteral("Added %1 champions").arg(added);
}

QString raisedCopiesLine(std::int64_t copyUpdates) {
    // Counts below 1 give an empty line, so the summary can leave it out.
    if (copyUpdates < 1) return {};
    return QStringLiteral("Raised the copy count for %1 champion%2.")
        .arg(copyUpdates)
        .arg(copyUpdates == 1 ? QString() : QStringLiteral("s"));
}

QString alreadyOwnedLine(std::int64_t alreadyOwned) {
    // Below 1 gives an empty line; 1 takes "was", anything higher "were".
    if (alreadyOwned < 1) return {};
    return QStringLiteral("%1 %2 already on your roster.")
        .arg(alreadyOwned)
        .arg(alreadyOwned == 1 ? QStringLiteral("was") : QStringLiteral("were"));
}

}  // namespace vq
