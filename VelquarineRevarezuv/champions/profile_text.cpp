/*
 * Turns catalogue and roster data into the strings and plain text structures a champion profile
 * displays, without creating any widgets. Skill rows use the skill, effect and cooldown
 * formatters. championProfileOutline gathers the rest of a profile into one outline: team reason
 * lines filtered to one member, synced copy sections, the aura sentence and trait sentences. The
 * data-error report functions compose a mail subject and body from the champion and version
 * strings, then pass them to supportMailURL.
 */
#include "champions/profile_text.hpp"

#include <cmath>
#include <limits>

#include <QStringList>

#include "account/build_assessment.hpp"
#include "champions/champion_vocabulary.hpp"
#include "recommendation/reason_lines.hpp"
#include "ui/app_version.hpp"
#include "ui/qt_text.hpp"
#include "ui/support_mail.hpp"

namespace vq {

namespace {

// The separator between parts of summaries, effect details and joined assessment reasons, e.g.
// "All enemies · 3 hits".
const QString kProfileDot = QStringLiteral(" \u00B7 ");

QString auraStatName(raid::AuraStat stat) {
    switch (stat) {
    case raid::AuraStat::hp: return QStringLiteral("HP");
    case raid::AuraStat::atk: return QStringLiteral("ATK");
    case raid::AuraStat::def: return QStringLiteral("DEF");
    case raid::AuraStat::speed: return QStringLiteral("SPD");
    case raid::AuraStat::critRate: return QStringLiteral("C. RATE");
    case raid::AuraStat::accuracy: return QStringLiteral("ACC");
    case raid::AuraStat::resistance: return QStringLiteral("RES");
    }
    // Reached only for a value outside the listed enumerators, which yields an empty stat name.
    return {};
}

QString auraAreaPhrase(raid::AuraArea area) {
    switch (area) {
    case raid::AuraArea::all: return QStringLiteral("in every battle");
    case raid::AuraArea::arena: return QStringLiteral("in Arena");
    case raid::AuraArea::dungeons: return QStringLiteral("in Dungeons");
    case raid::AuraArea::doomTower: return QStringLiteral("in the Doom Tower");
    case raid::AuraArea::factionWars: return QStringLiteral("in Faction Wars");
    }
    return {};
}

// The readiness of a copy with where it comes from: " · Auto" for the synced assessment,
// " · Manual" for the user's own rating.
QString syncedReadinessText(const OwnedChampion& row, std::int64_t copyIndex, bool& automatic) {
    // `automatic` is set on every call. It is true only when the user has not rated this copy and
    // a synced assessment exists. A user rating gives " · Manual", and no rating with no
    // assessment gives no suffix at all.
    const bool notRated = row.storedReadiness(copyIndex) == BuildReadiness::notRated;
    automatic = notRated && row.syncedAssessment(copyIndex).has_value();
    QString text = qtext(title(row.effectiveReadiness(copyIndex)));
    if (automatic) text += QStringLiteral(" \u00B7 Auto");
    else if (!notRated) text += QStringLiteral(" \u00B7 Manual");
    return text;
}

}  // namespace

QString formattedAmount(double amount) {
    // Whole numbers are printed without a decimal part, e.g. 15.0 → "15". The range check keeps
    // the cast to long long from overflowing.
    if (std::isfinite(amount) && amount == std::trunc(amount) &&
        std::fabs(amount) < double(std::numeric_limits<long long>::max()))
        return QString::number(static_cast<long long>(amount));
    // Fractions, NaN, infinities and out-of-range values use %g with six significant digits, e.g.
    // 0.5 → "0.5" and 1234567.5 → "1.23457e+06".
    return QString::asprintf("%g", amount);
}

QString auraDescription(const raid::Aura& aura) {
    // Accuracy and resistance auras are flat amounts, so they get no "%". For example, accuracy 50
    // gives "+50 ACC for all allies in every battle", while ATK 20 gives "+20% ATK…".
    const bool unitless = aura.stat == raid::AuraStat::accuracy || aura.stat == raid::AuraStat::resistance;
    QStringList who;
    if (aura.faction) who << qtext(displayName(*aura.faction));
    if (aura.affinity) who << qtext(displayName(*aura.affinity));
    if (aura.rarity) who << qtext(displayName(*aura.rarity));
    // Qualifiers are joined in the order faction, affinity, rarity, e.g. "Faction Magic allies".
    // With none set, the text reads "all allies".
    const QString allies = who.isEmpty() ? QStringLiteral("all allies") : who.join(QLatin1Char(' ')) + QStringLiteral(" allies");
    return QStringLiteral("+") + formattedAmount(aura.amount) + (unitless ? QString() : QStringLiteral("%")) +
           QLatin1Char(' ') + auraStatName(aura.stat) + QStringLiteral(" for ") + allies + QLatin1Char(' ') +
           auraAreaPhrase(aura.area);
}

QString targetPhrase(raid::SkillTarget target) {
    switch (target) {
    case raid::SkillTarget::enemySingle: return QStringLiteral("One enemy");
    case raid::SkillTarget::enemyAll: return QStringLiteral("All enemies");
    case raid::SkillTarget::allySingle: return QStringLiteral("One ally");
    case raid::SkillTarget::allyAll: return QStringLiteral("All allies");
    case raid::SkillTarget::selfOnly: return QStringLiteral("Self");
    }
    return {};
}

QString skillDisplayName(std::string_view name) {
    QString text = qtext(name);
    // "(Passive)" is removed anywhere in the name regardless of case, but " [P]" only in that
    // exact case.
    text.remove(QStringLiteral("(Passive)"), Qt::CaseInsensitive);
    text.remove(QStringLiteral(" [P]"), Qt::CaseSensitive);
    // Spaces and tabs go from both ends; line breaks stay.
    const auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    // For example, "Soul Drain (Passive)" becomes "Soul Drain " after the removal, and "Soul
    // Drain" after trimming.
    qsizetype start = 0, end = text.size();
    while (start < end && blank(text[start])) ++start;
    while (end > start && blank(text[end - 1])) --end;
    return text.mid(start, end - start);
}

QString skillSummaryLine(const raid::Skill& skill) {
    // The target phrase always comes first. "Alternate form" is added only when explicitly true,
    // and a hit count only above one. For example, all enemies with 3 hits gives "All enemies · 3
    // hits", and a single hit adds nothing.
    QStringList parts{targetPhrase(skill.target)};
    if (skill.alternateForm.value_or(false)) parts << QStringLiteral("Alternate form");
    if (skill.hits && *skill.hits > 1) parts << QString::number(*skill.hits) + QStringLiteral(" hits");
    return parts.join(kProfileDot);
}

QString cooldownAccessibleText(std::int64_t cooldown) {
    return QStringLiteral("Cooldown ") + QString::number(cooldown) + QStringLiteral(" turns");
}

QString effectHeadline(const raid::SkillEffect& effect) {
    QString text = qtext(displayName(effect.effect));
    // The catalogue gives cooldown reduction and buff extension in turns, every other amount
    // in percent: "Buff Extension 1%" would misread a one-turn extension.
    const bool inTurns =
        effect.effect == raid::EffectKind::allyCooldownReduction || effect.effect == raid::EffectKind::extendBuffs;
    // Only an amount of exactly 1 takes the singular "turn".
    if (effect.amount && inTurns)
        text += QLatin1Char(' ') + formattedAmount(*effect.amount) +
                (*effect.amount == 1 ? QStringLiteral(" turn") : QStringLiteral(" turns"));
    else if (effect.amount)
        text += QLatin1Char(' ') + formattedAmount(*effect.amount) + QLatin1Char('%');
    // Stacks are shown only above one, e.g. "Poison 5% ×2". One stack adds nothing.
    if (effect.stacks && *effect.stacks > 1) text += QStringLiteral(" \u00D7") + QString::number(*effect.stacks);
    return text;
}

QString effectDetail(const raid::SkillEffect& effect, raid::SkillTarget skillTarget) {
    QStringList parts;
    if (effect.duration)
        parts << (*effect.duration == 1 ? QStringLiteral("1 turn") : QString::number(*effect.duration) + QStringLiteral(" turns"));
    // Chance is a fraction rounded to a whole percent, e.g. 0.755 → 76 → "76% chance". A chance of
    // 1 or more is certain and is left out.
    if (effect.chance && *effect.chance < 1)
        parts << QString::number(std::lround(*effect.chance * 100)) + QStringLiteral("% chance");
    // The target appears only when it differs from the skill's, lowercased, e.g. "on all allies"
    // under a single-enemy skill.
    if (effect.target && *effect.target != skillTarget)
        parts << QStringLiteral("on ") + targetPhrase(*effect.target).toLower();
    return parts.join(kProfileDot);
}

QString traitSentence(raid::SynergyTrait trait) {
    switch (trait) {
    case raid::SynergyTrait::selfSavingReviver:
        return QStringLiteral("Can survive a lethal hit and revive allies. Revive-cycle teams depend on exact builds and timing");
    case raid::SynergyTrait::fearCleanser: return QStringLiteral("Immediately removes allies' Fear and True Fear");
    case raid::SynergyTrait::burnRetaliation:
        return QStringLiteral("Retaliation damage only works with this champion's own HP Burn. A second copy's passive doesn't stack");
    case raid::SynergyTrait::poisonActivator: return QStringLiteral("Detonates poisons other champions place");
    case raid::SynergyTrait::shieldScaler: return QStringLiteral("Hits harder while allies are shielded");
    case raid::SynergyTrait::debuffScaler: return QStringLiteral("Hits harder for every debuff on the target");
    case raid::SynergyTrait::debuffSpreader: return QStringLiteral("Spreads debuffs to every enemy");
    case raid::SynergyTrait::debuffExtender: return QStringLiteral("Makes the team's debuffs last longer");
    }
    return {};
}

// Keeps, from each grouped reason, only the source lines that contain memberName as a
// case-sensitive substring. Groups left with no matching line are dropped, and group and line
// order are preserved.
std::vector<ProfileTeamLine> profileTeamLines(const std::vector<raid::Reason>& reasons, std::string_view memberName) {
    std::vector<ProfileTeamLine> lines;
    for (const auto& group : raid::ReasonFormatter::groupedLines(reasons)) {
        ProfileTeamLine line{qtext(group.title), {}};
        for (const std::string& source : group.sourceLines)
            if (source.find(memberName) != std::string::npos) line.lines.push_back(qtext(source));
        if (!line.lines.empty()) lines.push_back(std::move(line));
    }
    return lines;
}

std::vector<SyncedCopySectionContent> syncedCopySections(const OwnedChampion& row) {
    std::vector<SyncedCopySectionContent> sections;
    const auto& copies = row.syncedBuilds().copies;
    // A row without synced copies gives no sections.
    if (!copies) return sections;
    for (const raid::SyncedCopy& copy : *copies) {
        SyncedCopySectionContent section;
        section.copyIndex = copy.copyIndex;
        // copyIndex counts from zero, so copy 0 is shown as "Copy 1".
        section.header = QStringLiteral("Synced build \u00B7 Copy ") + QString::number(copy.copyIndex + 1);
        section.notPresent = !copy.isPresent;
        // The rank and level are shown as "rank / level", e.g. "6 / 60".
        section.rankLevel = QString::number(copy.champion.rank) + QStringLiteral(" / ") + QString::number(copy.champion.level);
        bool automatic = false;
        section.readiness = syncedReadinessText(row, copy.copyIndex, automatic);
        if (automatic) {
            QStringList reasons;
            // `automatic` is true only when syncedAssessment returned a value, so this second call
            // has an assessment to dereference.
            const std::optional<raid::BuildAssessment> assessment = row.syncedAssessment(copy.copyIndex);
            for (const std::string& reason : assessment->reasons) reasons << qtext(reason);
            // Left unset when the assessment lists no reasons. The estimate note is still shown
            // for an automatic rating.
            if (!reasons.isEmpty()) section.assessmentReasons = reasons.join(kProfileDot);
            section.showsEstimateNote = true;
        }
        section.champion = copy.champion;
        // gearCount stays at its default when the copy has no gear list.
        if (copy.champion.gear) section.gearCount = copy.champion.gear->size();
        sections.push_back(std::move(section));
    }
    return sections;
}

ChampionProfileOutline championProfileOutline(const raid::Champion& champion,
                                              const std::optional<ChampionProfileTeamContext>& teamContext,
                                              const OwnedChampion* row) {
    ChampionProfileOutline outline;
    if (teamContext) {
        outline.teamLines = profileTeamLines(teamContext->reasons, teamContext->memberName);
        // The header appears only when at least one line names this member. Otherwise the outline
        // has neither team lines nor a header.
        if (!outline.teamLines.empty())
            outline.reasonsHeader = QStringLiteral("In this ") + qtext(teamContext->contentName) + QStringLiteral(" team");
    }
    if (row) outline.syncedCopies = syncedCopySections(*row);
    if (champion.aura) outline.auraSentence = auraDescription(*champion.aura);
    // One sentence per trait, in the champion's trait order.
    for (const raid::SynergyTrait trait : champion.traitsOrEmpty()) outline.traitSentences.push_back(traitSentence(trait));
    // Any non-null row counts as being on the roster, even if it has no synced copies.
    outline.onRoster = row != nullptr;
    return outline;
}

std::string dataErrorReportSubject(const raid::Champion& champion) { return "Velquarine data: " + champion.name; }

std::string dataErrorReportBody(const raid::Champion& champion, std::string_view datasetVersion,
                                std::string_view appVersion, std::string_view appBuild) {
    // Two empty lines leave room for the user's description above the "---" line. Below it are the
    // champion's name and id, the dataset version, and the app version with its build.
    std::string body = "What looks wrong (skill, number or effect)?\n\n\n---\n";
    body += "Champion: " + champion.name + " (" + champion.id + ")\n";
    body += "Champion data: " + std::string(datasetVersion) + "\n";
    body += "Velquarine " + std::string(appVersion) + " (Build " + std::string(appBuild) + ")";
    return body;
}

std::optional<std::string> dataErrorReportURL(const raid::Champion& champion, std::string_view datasetVersion) {
    // The app version and build come from app_version, while the dataset version is supplied by
    // the caller.
    return supportMailURL(dataErrorReportSubject(champion),
                          dataErrorReportBody(champion, datasetVersion, appVersion(), appBuild()));
}

}  // namespace vq
