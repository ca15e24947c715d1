// The views of the guidance notes (guidance_notes.hpp) and the plain rows between the cards:
// section titles, the roster note, the fight tips, the footer line and the single-carry
// heading.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <QString>
#include <QWidget>

#include "teams/reason.hpp"

namespace vq {

// A section's title row: "Your roster", "How this fight works", …
QWidget* sectionHeader(const QString& title);
// "Working with N champions…" when the hint shows, then one line per advice reason.
QWidget* rosterNoteView(bool showsHint, std::int64_t fieldableCount, const std::vector<raid::Reason>& advice);
// One wrapping line per tip.
QWidget* fightTipsView(const std::vector<std::string>& tips);
// The footer under the teams, in the readable column.
QWidget* footerLine(const QString& text);
// "Single-carry alternative" over its one-line explanation.
QWidget* singleCarryHeading();

}  // namespace vq
