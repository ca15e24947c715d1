// The one look of every card on the recommendation screen (notes, the teams, the roster
// hints): a dark rounded card, 16 inside, a faint white border or, for the top pick, a gold
// one, held to a readable column at most 720 wide and centred in its row.
#pragma once

#include <QColor>
#include <QFrame>

namespace vq {

// The card's content at most 720 - 2 × inset wide, centred in whatever width it gets.
QWidget* readableWidth(QWidget* content, int inset);

class RecommendationCard : public QFrame {
    Q_OBJECT
public:
    static constexpr int kInnerMargin = 16;
    static constexpr int kCornerRadius = 16;
    static constexpr int kColumnWidth = 720;

    RecommendationCard(QWidget* content, bool highlighted, QWidget* parent = nullptr);
    bool isHighlighted() const { return highlighted_; }
    QColor borderColor() const;
    static QColor fillColor();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool highlighted_;
};

// The content as a row of the screen's list: the card in the readable column, with the row
// insets (4 above, 16 at the sides, 8 below).
QWidget* recommendationCard(QWidget* content, bool highlighted);

}  // namespace vq
