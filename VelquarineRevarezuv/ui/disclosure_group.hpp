// A titled group that shows its content when expanded, the disclosure arrow before the
// title; collapsed when first shown. Opened by the player, it scrolls into view.
#pragma once

#include <QWidget>

class QToolButton;
class QVBoxLayout;

namespace vq {

class DisclosureGroup : public QWidget {
    Q_OBJECT
public:
    explicit DisclosureGroup(const QString& title, QWidget* parent = nullptr);
    QVBoxLayout* content() const { return content_; }
    bool isExpanded() const;
    void setExpanded(bool expanded);
    QToolButton* toggle() const { return toggle_; }

Q_SIGNALS:
    void expandedChanged(bool expanded);

private:
    QToolButton* toggle_;
    QWidget* body_;
    QVBoxLayout* content_;
};

}  // namespace vq
