/*
 * Builds the read-only profile widgets from catalogue data: a header, one row per skill, and one
 * line per skill effect. All their texts come from the profile_text functions. SkillRow creates
 * one EffectLine for each of the skill's effects and hands each one the skill's own target. That
 * lets the effect's detail name a target only when it differs from the skill's. Each widget builds
 * an accessible name from the same strings it shows, so a screen reader hears the visible text.
 */
#include "champions/profile_skill_rows.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "catalogue/champion_artwork.hpp"
#include "champions/champion_tile.hpp"
#include "champions/champion_vocabulary.hpp"
#include "champions/profile_text.hpp"
#include "ui/brand_panels.hpp"
#include "ui/icons.hpp"
#include "ui/qt_text.hpp"
#include "ui/styles.hpp"
#include "ui/wrapped_text_label.hpp"

namespace vq {

namespace {

// A fainter text colour than secondaryText, used only for the "No effects recorded" line.
QColor profileTertiaryText() { return QColor::fromRgbF(0.92f, 0.92f, 0.96f, 0.3f); }

// A symbol drawn at the size of a text style's letters, in a frame of its own width.
QLabel* profileSymbol(std::string_view symbol, const QColor& color, int side, int frameWidth, qreal ratio) {
    // The pixmap is rendered at `side` pixels for the given device pixel ratio. The fixed frame
    // width makes symbols on stacked lines share one column even when their glyphs differ in
    // width.
    auto* label = new QLabel;
    label->setPixmap(symbolPixmap(symbol, side, color, ratio));
    label->setFixedWidth(frameWidth);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return label;
}

// "Passive" on a capsule of the quaternary fill.
class SkillPassiveBadge : public QLabel {
public:
    SkillPassiveBadge() : QLabel(QStringLiteral("Passive")) {
        setObjectName(QStringLiteral("skillPassiveBadge"));
        setFont(style::font(style::TextStyle::caption2, QFont::Bold));
        // The 4 matches the 2px top and bottom padding, so radius = height / 2 rounds both ends
        // fully. For example, a font height of 13 gives a height of 17 and a radius of 8.
        const int height = fontMetrics().height() + 4;
        setStyleSheet(QStringLiteral("QLabel { color: rgba(235, 235, 245, 153); background: rgba(118, 118, 128, 46);"
                                     " border-radius: %1px; padding: 2px 6px; }")
                          .arg(height / 2));
        // Fixed in both directions, so the row's stretch never widens the capsule beyond its text.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
};

}  // namespace

ProfileHeader::ProfileHeader(const raid::Champion& champion, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("profileHeader"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(14);
    auto* tile = new ChampionTileView(champion, 64);
    tile->setObjectName(QStringLiteral("profileTile"));
    row->addWidget(tile, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* name = makeText(qtext(champion.name), style::TextStyle::title2);
    name->setObjectName(QStringLiteral("profileName"));
    name->setFont(style::displayFont(20, QFont::DemiBold));
    texts->addWidget(name);
    // Every visible line is collected here in display order. Joined with ", " it becomes the
    // header's single accessible name, e.g. "Name, Rare · Magic · Attack, Faction".
    QStringList spoken{name->text()};
    const auto addLine = [&](const QString& text, style::TextStyle textStyle, const char* objectName) {
        auto* line = makeText(text, textStyle, style::secondaryText());
        line->setObjectName(QLatin1String(objectName));
        texts->addWidget(line);
        spoken << text;
    };
    addLine(qtext(championSubtitle(champion.rarity, champion.affinity, champion.role)), style::TextStyle::subheadline,
            "profileClassification");
    addLine(qtext(displayName(champion.faction)), style::TextStyle::caption, "profileFaction");
    // The artwork line is added only when forChampion yields a value, and is omitted otherwise.
    if (const auto artwork = raid::ChampionArtwork::forChampion(champion))
        addLine(qtext(artwork->title) + QStringLiteral(" \u00B7 ") + qtext(artwork->skillName), style::TextStyle::caption,
                "profileArtwork");
    row->addLayout(texts, 1);
    setAccessibleName(spoken.join(QStringLiteral(", ")));
}

EffectLine::EffectLine(const raid::SkillEffect& effect, raid::SkillTarget skillTarget, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("effectLine"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    const QFont captionBold = style::font(style::TextStyle::caption, QFont::Bold);
    // The symbol is as tall as the bold caption's ascent and sits in a 16px column, so every
    // effect's symbol lines up regardless of its shape.
    auto* icon = profileSymbol(symbolName(effect.effect), tintColor(effect.effect), QFontMetrics(captionBold).ascent(), 16,
                               devicePixelRatioF());
    // The 3px top margin moves the symbol down next to the headline's letters rather than the top
    // of its line box.
    icon->setContentsMargins(0, 3, 0, 0);
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    const QString headline = effectHeadline(effect);
    auto* head = makeText(headline, style::TextStyle::subheadline, style::primaryText(), QFont::Medium);
    head->setObjectName(QStringLiteral("effectHeadline"));
    texts->addWidget(head);
    const QString detailText = effectDetail(effect, skillTarget);
    // With no duration, chance or differing target, effectDetail returns an empty string and the
    // row shows only the headline.
    if (!detailText.isEmpty()) {
        auto* detail = makeText(detailText, style::TextStyle::caption, style::secondaryText());
        detail->setObjectName(QStringLiteral("effectDetail"));
        texts->addWidget(detail);
    }
    row->addLayout(texts, 1);
    // For example, headline "Decrease DEF 60%" with detail "2 turns" is read as "Decrease DEF 60%,
    // 2 turns".
    setAccessibleName(detailText.isEmpty() ? headline : headline + QStringLiteral(", ") + detailText);
}

SkillRow::SkillRow(const raid::Skill& skill, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("skillRow"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 4, 0, 4);
    column->setSpacing(8);

    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    // Asks for one line: the flexible space beside the name would otherwise take the rest of the
    // row, and a name of three words wrapped with most of the row empty.
    auto* name = new OneLineFirstLabel(skillDisplayName(skill.name));
    name->setFont(style::font(style::TextStyle::headline));
    style::setTextColor(name, style::primaryText());
    name->setObjectName(QStringLiteral("skillName"));
    top->addWidget(name, 0, Qt::AlignTop);
    // The badge sits right after the name only for passives.
    if (skill.isPassive()) top->addWidget(new SkillPassiveBadge, 0, Qt::AlignTop);
    // The stretch pushes the cooldown to the trailing edge, and the 4px spacing keeps a minimum
    // gap when the name fills the row.
    top->addStretch(1);
    top->addSpacing(4);
    // Shown only when the skill carries a cooldown value.
    if (skill.cooldown) {
        auto* cooldown = new QWidget;
        cooldown->setObjectName(QStringLiteral("skillCooldown"));
        auto* pair = new QHBoxLayout(cooldown);
        pair->setContentsMargins(0, 0, 0, 0);
        pair->setSpacing(2);
        const QFont captionMedium = style::font(style::TextStyle::caption, QFont::Medium);
        // The hourglass is drawn as a square whose side is the caption's ascent, matching the
        // height of the digits beside it.
        auto* glass = profileSymbol("hourglass", style::secondaryText(), QFontMetrics(captionMedium).ascent(),
                                    QFontMetrics(captionMedium).ascent(), devicePixelRatioF());
        pair->addWidget(glass, 0, Qt::AlignVCenter);
        auto* turns = makeText(QString::number(*skill.cooldown), style::TextStyle::caption, style::secondaryText(), QFont::Medium);
        // Kept on one line so a two-digit cooldown never breaks under the hourglass.
        turns->setWordWrap(false);
        pair->addWidget(turns, 0, Qt::AlignVCenter);
        // Read aloud as words, e.g. a cooldown of 3 becomes "Cooldown 3 turns", instead of the
        // symbol and the bare number.
        cooldown->setAccessibleName(cooldownAccessibleText(*skill.cooldown));
        top->addWidget(cooldown, 0, Qt::AlignTop);
    }
    column->addLayout(top);

    auto* summary = makeText(skillSummaryLine(skill), style::TextStyle::caption, style::secondaryText());
    summary->setObjectName(QStringLiteral("skillSummary"));
    column->addWidget(summary);
    // A skill with an empty effect list still gets a line under its summary, so the row never ends
    // at the summary alone.
    if (skill.effects.empty()) {
        auto* none = makeText(QStringLiteral("No effects recorded"), style::TextStyle::caption, profileTertiaryText());
        none->setObjectName(QStringLiteral("skillNoEffects"));
        column->addWidget(none);
    }
    for (const raid::SkillEffect& effect : skill.effects) column->addWidget(new EffectLine(effect, skill.target));
}

}  // namespace vq
