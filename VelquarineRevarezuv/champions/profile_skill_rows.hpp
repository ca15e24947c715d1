// The read-only blocks of a champion profile that turn catalogue data into rows: the header
// (portrait, name, classification, faction, artwork), one row per skill with its badge,
// cooldown, summary and effect lines. Texts come from profile_text.hpp.
#pragma once

#include <QWidget>

#include "catalogue/champion.hpp"

namespace vq {

// The portrait at 64 beside the name in the display font, "Rare · Magic · Attack", the
// faction and, when the champion has artwork, "<theme> · <skill>". One accessibility element.
class ProfileHeader : public QWidget {
    Q_OBJECT
public:
    explicit ProfileHeader(const raid::Champion& champion, QWidget* parent = nullptr);
};

// One skill effect: its symbol in the effect's tint, the headline and, when there is one, the
// detail under it. One accessibility element.
class EffectLine : public QWidget {
    Q_OBJECT
public:
    EffectLine(const raid::SkillEffect& effect, raid::SkillTarget skillTarget, QWidget* parent = nullptr);
};

// One skill: the name, "Passive" for passives, the cooldown; the summary line; then an effect
// line per effect (each given the skill's own target) or "No effects recorded".
class SkillRow : public QWidget {
    Q_OBJECT
public:
    explicit SkillRow(const raid::Skill& skill, QWidget* parent = nullptr);
};

}  // namespace vq
