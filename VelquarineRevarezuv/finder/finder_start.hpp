// The finder's welcoming parts: the intro card at the top of the page and the start content
// shown while nothing is chosen — "What does your team need?" with the grid of six presets, and
// the "Choose specific abilities" entry.
#pragma once

#include <cstdint>
#include <functional>

#include <QPushButton>
#include <QWidget>

#include "finder/finder_presets.hpp"

class QLabel;

namespace vq {

// "Find the missing piece" and the sentence about the roster ("finderIntroCard").
class FinderIntroCard : public QWidget {
    Q_OBJECT
public:
    explicit FinderIntroCard(std::int64_t ownedCount, QWidget* parent = nullptr);
    void setOwnedCount(std::int64_t ownedCount);
    QString subtitle() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* subtitle_;
};

// One preset as a card button: its symbol on a tile of its colour, title and subtitle
// ("finderPreset-<title>").
class FinderPresetCard : public QPushButton {
    Q_OBJECT
public:
    FinderPresetCard(const FinderPreset& preset, bool accessibilityTextSize, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor color_;
};

// The start content: the heading, the line under it, the preset grid, then the "Choose
// specific abilities" entry ("finderChooseAbilities").
class FinderStartContent : public QWidget {
    Q_OBJECT
public:
    FinderStartContent(std::function<void(const FinderPreset&)> onPreset, std::function<void()> onChooseAbilities,
                       bool accessibilityTextSize = false, QWidget* parent = nullptr);
};

}  // namespace vq
