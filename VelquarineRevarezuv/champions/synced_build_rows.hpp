// The read-only rows of one captured copy, shared by the champion profile and the roster
// champion detail, always in this order: progression (awakening, empowerment, relics), the
// equipped stat totals, then the gear, one collapsible group per item.
#pragma once

#include <optional>
#include <vector>

#include <QLocale>
#include <QString>
#include <QWidget>

#include "account/account_champion.hpp"

class QAbstractButton;

namespace vq {

// A labelled value: the label leading, the value trailing; `caption` rows are the small
// secondary notes (glyph and rarity bonuses, unrounded speed).
struct BuildRow {
    QString label;
    QString value;
    bool caption = false;

    friend bool operator==(const BuildRow&, const BuildRow&) = default;
};

// Rows as a two-column grid: the label leading, the value trailing (each value's accessible
// name "<label>: <value>"); caption rows small and secondary.
QWidget* buildRowGrid(const std::vector<BuildRow>& rows);

// Rounded to the nearest integer, ties to even (62.5 gives 62), grouped as the locale groups.
QString wholeNumberStatText(double value, const QLocale& locale = QLocale());
// At most 2 fraction digits, none when none are needed, then "%" for a percentage line.
QString gearStatText(double value, bool isPercentage, const QLocale& locale = QLocale());

struct SyncedStatsContent {
    bool missingStats = false;   // "This sync didn't include equipped stats." is shown
    std::vector<BuildRow> rows;
};
// `stats` as captured; `displayedStats` (the copy's effective stats) is shown in their place
// when given, as a whole record. "Unrounded speed" is decided on the captured speed alone.
SyncedStatsContent syncedStatsContent(const raid::EquippedStats& stats,
                                      const std::optional<raid::EquippedStats>& displayedStats,
                                      const QLocale& locale = QLocale());
std::vector<BuildRow> syncedProgressionRows(const raid::AccountChampion& champion);

struct GearGroupContent {
    QString title;    // "Weapon · 6★ +16"
    QString detail;   // "Legendary · Speed", the caption line under it
    std::vector<BuildRow> rows;
};
std::vector<GearGroupContent> syncedGearGroups(const std::vector<raid::AccountGear>& gear,
                                               const QLocale& locale = QLocale());

inline const QString kMissingStatsText = QStringLiteral("This sync didn't include equipped stats.");
inline const QString kNoEquippedGearText = QStringLiteral("No equipped gear");

// A block with nothing to show (no progression captured; a shown record without a value while
// the capture has some) starts hidden, so that a list gives it no row, padding or hairline.
class SyncedStatsRows : public QWidget {
    Q_OBJECT
public:
    SyncedStatsRows(const raid::EquippedStats& stats, const std::optional<raid::EquippedStats>& displayedStats,
                    QWidget* parent = nullptr);
};

class SyncedProgressionRows : public QWidget {
    Q_OBJECT
public:
    explicit SyncedProgressionRows(const raid::AccountChampion& champion, QWidget* parent = nullptr);
};

// One gear item: a header to click (the disclosure arrow, the title line and the caption line
// under it, 3 apart) over the item's rows, which are made when the group is first opened.
class GearItemGroup : public QWidget {
    Q_OBJECT
public:
    explicit GearItemGroup(GearGroupContent content, QWidget* parent = nullptr);
    bool isExpanded() const;
    void setExpanded(bool expanded);
    QAbstractButton* header() const { return header_; }

private:
    QAbstractButton* header_;
    GearGroupContent content_;
    QWidget* body_ = nullptr;
};

// One closed GearItemGroup per item ("syncedGearItem"), or "No equipped gear".
class SyncedGearRows : public QWidget {
    Q_OBJECT
public:
    explicit SyncedGearRows(const std::vector<raid::AccountGear>& gear, QWidget* parent = nullptr);
};

}  // namespace vq
