// What the recommendation screen shows while the engine works: the loading view in place of
// the list until the first result arrives, then, during every later run, the updating overlay
// over the top of the list (which keeps showing the previous teams).
#pragma once

#include <cstdint>

#include <QString>
#include <QWidget>

#include "catalogue/game_content.hpp"
#include "ui/app_background.hpp"

class QLabel;

namespace vq {

QString loadingComparisonText(raid::GameContent content, std::int64_t rosterCount);

class RecommendationLoadingView : public AppBackground {
    Q_OBJECT
public:
    // `rosterCount`: the fieldable copies of the whole roster.
    RecommendationLoadingView(raid::GameContent content, std::int64_t rosterCount, QWidget* parent = nullptr);
    void setRosterCount(std::int64_t rosterCount);

private:
    raid::GameContent content_;
    QLabel* comparing_;
};

// Takes no clicks or scrolling: they reach the list below.
class RecommendationUpdatingOverlay : public QWidget {
    Q_OBJECT
public:
    explicit RecommendationUpdatingOverlay(raid::GameContent content, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace vq
