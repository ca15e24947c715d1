#include "ui/disclosure_group.hpp"

#include <QToolButton>
#include <QVBoxLayout>

#include "ui/scroll_reveal.hpp"
#include "ui/styles.hpp"

namespace vq {

DisclosureGroup::DisclosureGroup(const QString& title, QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    toggle_ = new QToolButton;
    toggle_->setText(title);
    toggle_->setCheckable(true);
    toggle_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toggle_->setArrowType(Qt::RightArrow);
    toggle_->setAutoRaise(true);
    toggle_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toggle_->setStyleSheet(QStringLiteral("QToolButton { border: none; text-align: left; padding: 2px 0; }"));
    column->addWidget(toggle_);
    body_ = new QWidget;
    content_ = new QVBoxLayout(body_);
    content_->setContentsMargins(0, 0, 0, 0);
    content_->setSpacing(10);
    body_->setVisible(false);
    column->addWidget(body_);
    connect(toggle_, &QToolButton::toggled, this, [this](bool on) {
        toggle_->setArrowType(on ? Qt::DownArrow : Qt::RightArrow);
        body_->setVisible(on);
        Q_EMIT expandedChanged(on);
    });
    // Opened by the player (a click, or Space on the title), the group comes into view whole:
    // the page scrolls the least that shows it, its title first when it is taller than the view.
    connect(toggle_, &QToolButton::clicked, this, [this](bool on) {
        if (!on) return;
        // Content made as the group opens is shown by its layout only later: its size, and so
        // the least scroll that shows it, is known once it is shown and laid out.
        showAddedWidgets(body_);
        layOutPendingWidgets();
        revealInScrollAreas(this, rect(), style::kCardSpacing);
    });
}

bool DisclosureGroup::isExpanded() const { return toggle_->isChecked(); }
void DisclosureGroup::setExpanded(bool expanded) { toggle_->setChecked(expanded); }

}  // namespace vq
