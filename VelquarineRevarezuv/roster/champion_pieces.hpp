// The shared champion pieces the roster pages show: the champion's tile, the display names of
// its rarity, affinity and role, and the notices that confirm an added or removed champion
// with Undo. The champion section owns them; until they land there, roster pages use the
// plain stand-ins below (standInChampionPieces).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QString>
#include <QWidget>

#include "catalogue/champion.hpp"
#include "store/owned_champion.hpp"

namespace vq {

// One deleted roster row, kept so that the deletion can be undone. Two removals are the same
// notice exactly when their ids are equal.
struct RosterRemoval {
    std::string id;     // fresh for every deletion
    std::string name;   // the catalogue champion's name
    OwnedChampionSnapshot snapshot;

    friend bool operator==(const RosterRemoval& a, const RosterRemoval& b) { return a.id == b.id; }
};

// The added and removed notices over one page. Setting a value shows its notice (replacing
// the other), clearing hides it; a notice clears its value by itself after a while or on
// Undo, and then calls `cleared` so the page forgets the value too.
class RosterToasts {
public:
    virtual ~RosterToasts() = default;
    virtual void setAdded(std::optional<raid::Champion> champion,
                          std::function<void(const raid::Champion&)> onUndo) = 0;
    virtual void setRemoval(std::optional<RosterRemoval> removal, std::function<void(const RosterRemoval&)> onUndo) = 0;
    std::function<void()> addedCleared;
    std::function<void()> removalCleared;
};

class ChampionPieces {
public:
    virtual ~ChampionPieces() = default;
    // The champion's square tile, `size` points a side.
    virtual QWidget* tile(const raid::Champion& champion, int size) const = 0;
    virtual QString rarityName(raid::Rarity rarity) const = 0;
    virtual QString affinityName(raid::Affinity affinity) const = 0;
    virtual QString roleName(raid::Role role) const = 0;
    // Notices laid along the bottom of `host`, which owns them.
    virtual std::unique_ptr<RosterToasts> toasts(QWidget* host) const = 0;
};

// Plain versions: a rarity-framed tile with the champion's initials, names from the raw
// values, and a simple notice strip with Undo.
const ChampionPieces& standInChampionPieces();

}  // namespace vq
