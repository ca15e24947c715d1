// One champion of a list as a full-width plain button: the tile, the name with rarity · affinity
// · role, the marks a caller asks for (locked, preferred, copies, build rating), and a trailing
// check when owned (or chosen) or a plus when not. The first-run roster entry, the roster
// browser and the arena opponent picker list champions with it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include <QAbstractButton>

#include "catalogue/champion.hpp"
#include "store/build_readiness.hpp"

namespace vq {

class ChampionRow : public QAbstractButton {
    Q_OBJECT
public:
    ChampionRow(const raid::Champion& champion, bool isOwned, bool isPreferred, bool isLocked, std::int64_t copyCount,
                std::optional<BuildReadiness> readiness, std::function<void()> action, QWidget* parent = nullptr);
    bool isOwned() const { return isOwned_; }
    // Changes the trailing mark (a list that keeps its rows across taps).
    void setOwned(bool isOwned);
    // The trailing symbol's name: "checkmark.circle.fill" or "plus.circle".
    QString statusSymbol() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    QSize sizeHint() const override;

private:
    bool isOwned_;
};

}  // namespace vq
