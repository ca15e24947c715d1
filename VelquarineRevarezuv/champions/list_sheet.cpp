#include "champions/list_sheet.hpp"

#include <algorithm>
#include <vector>

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ui/app_background.hpp"
#include "ui/brand_panels.hpp"
#include "ui/icons.hpp"
#include "ui/styles.hpp"

namespace vq {

namespace {
constexpr qreal kListSectionRadius = 10;
constexpr int kListRowPadding = 12;

// One side of a sheet's toolbar, as wide as the wider of its two buttons so that the title stays
// centred. Asked each time the layout runs: a sheet styles its buttons after the toolbar is made,
// which makes them wider.
class ToolbarSide : public QWidget {
public:
    ToolbarSide(QPushButton* own, QPushButton* other) : own_(own), other_(other) {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        if (own) row->addWidget(own);
    }
    QSize sizeHint() const override { return {sideWidth(), QWidget::sizeHint().height()}; }
    QSize minimumSizeHint() const override { return {sideWidth(), QWidget::minimumSizeHint().height()}; }

private:
    int sideWidth() const {
        return std::max(own_ ? own_->sizeHint().width() : 0, other_ ? other_->sizeHint().width() : 0);
    }
    QPushButton* own_;
    QPushButton* other_;
};
}  // namespace

QPushButton* makeDoneButton(std::function<void()> action) {
    auto* done = new QPushButton(QStringLiteral("Done"));
    done->setObjectName(QStringLiteral("done"));
    done->setAutoDefault(false);
    style::makeBordered(done);
    QObject::connect(done, &QPushButton::clicked, done, [action = std::move(action)] {
        if (action) action();
    });
    return done;
}

void styleListRowButton(QPushButton* button, const QColor& color, std::string_view symbol) {
    // A row of a list is never the sheet's default button, even where the sheet has none of its
    // own: a dialog would make its first such button the default when shown.
    button->setAutoDefault(false);
    if (!symbol.empty()) button->setIcon(symbolIcon(symbol, color));
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(style::font(style::TextStyle::body));
    // A styled button draws its own padding, not the row's margins.
    button->setProperty("vqListRowButton", true);
    button->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; text-align: left;"
                                         " color: %1; padding: 8px %2px; }"
                                         "QPushButton:disabled { color: rgba(255, 255, 255, 90); }")
                              .arg(color.name())
                              .arg(kListRowPadding));
}

QPushButton* makeListRowButton(const QString& title, const QColor& color, std::string_view symbol) {
    auto* button = new QPushButton(title);
    styleListRowButton(button, color, symbol);
    return button;
}

void doneButtonAction(QWidget* host) {
    for (QWidget* widget = host; widget; widget = widget->parentWidget()) {
        if (auto* dialog = qobject_cast<QDialog*>(widget)) {
            dialog->reject();
            return;
        }
    }
    if (host) host->window()->close();
}

ListSection::ListSection(const QString& header, const QString& footer, QWidget* parent) : QWidget(parent) {
    auto* column = columnIn(this, 6);
    header_ = makeText(header, style::TextStyle::subheadline, style::secondaryText(), QFont::DemiBold);
    header_->setObjectName(QStringLiteral("listSectionHeader"));
    header_->setAccessibleDescription(QStringLiteral("header"));
    header_->setContentsMargins(kListRowPadding, 0, kListRowPadding, 0);
    // Hidden or shown once in the layout: shown before, it would be a window of its own for a moment.
    column->addWidget(header_);
    header_->setVisible(!header.isEmpty());
    panel_ = new QWidget;
    rows_ = columnIn(panel_, 1);   // the gap holds the hairline
    column->addWidget(panel_);
    footer_ = makeText(footer, style::TextStyle::footnote, style::secondaryText());
    footer_->setObjectName(QStringLiteral("listSectionFooter"));
    footer_->setContentsMargins(kListRowPadding, 0, kListRowPadding, 0);
    column->addWidget(footer_);
    footer_->setVisible(!footer.isEmpty());
}

QMargins ListSection::rowPadding() { return {kListRowPadding, 8, kListRowPadding, 8}; }

QColor ListSection::hairlineColor() { return {255, 255, 255, 22}; }

void ListSection::addRow(QWidget* row) {
    // A row button pads itself (styleListRowButton); every other row gets the list's margins.
    if (!row->property("vqListRowButton").toBool()) row->setContentsMargins(rowPadding());
    rows_->addWidget(row);
}

void ListSection::clearRows() {
    while (QLayoutItem* item = rows_->takeAt(0)) {
        if (QWidget* row = item->widget()) {
            row->hide();
            row->deleteLater();
        }
        delete item;
    }
    update();
}

int ListSection::rowCount() const { return rows_->count(); }

void ListSection::paintEvent(QPaintEvent*) {
    // The panel behind the rows shown, with a hairline in the 1-point gap between two of them
    // (a row hidden by a filter takes its line along).
    std::vector<QRect> shown;
    for (int i = 0; i < rows_->count(); ++i)
        if (QWidget* row = rows_->itemAt(i)->widget(); row && !row->isHidden()) shown.push_back(row->geometry());
    if (shown.empty()) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(panel_->geometry()), kListSectionRadius, kListSectionRadius);
    painter.fillPath(path, style::panelFill());
    const QPoint origin = panel_->pos();
    for (std::size_t i = 1; i < shown.size(); ++i) {
        const int y = origin.y() + shown[i].top() - 1;
        painter.fillRect(QRect(origin.x() + kListRowPadding, y, panel_->width() - kListRowPadding, 1),
                         hairlineColor());
    }
}

ListSheet::ListSheet(QWidget* parent, const QString& title, ToolbarPlacement donePlacement,
                     std::function<void()> doneAction)
    : Sheet(parent, QSize(560, 540), QSize(600, 640)) {
    done_ = makeDoneButton(doneAction ? std::move(doneAction) : std::function<void()>([this] { doneButtonAction(this); }));
    const bool leading = donePlacement == ToolbarPlacement::cancellationAction;
    // Done as the confirmation action is what Return does; as the cancellation action it is not.
    done_->setDefault(!leading);
    buildPage(title, leading ? done_ : nullptr, leading ? nullptr : done_);
}

ListSheet::ListSheet(QWidget* parent, const QString& title, QPushButton* cancellation, QPushButton* confirmation,
                     QSize minimum, QSize ideal)
    : Sheet(parent, minimum, ideal), done_(nullptr), cancellation_(cancellation), confirmation_(confirmation) {
    for (QPushButton* button : {cancellation, confirmation}) button->setAutoDefault(false);
    // Return in a field confirms the form ("Apply", "Save"); no form here confirms by destroying.
    confirmation->setDefault(true);
    buildPage(title, cancellation, confirmation);
}

void ListSheet::buildPage(const QString& title, QPushButton* leading, QPushButton* trailing) {
    setWindowTitle(title);
    auto* background = new AppBackground(false);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(background);
    auto* page = columnIn(background, 0);
    page_ = page;

    // Toolbar: the title in the middle, the buttons on their sides.
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(12, 12, 12, 8);
    auto* heading = makeText(title, style::TextStyle::headline);
    heading->setObjectName(QStringLiteral("listSheetTitle"));
    heading->setAlignment(Qt::AlignCenter);
    heading->setAccessibleDescription(QStringLiteral("header"));
    bar->addWidget(new ToolbarSide(leading, trailing));
    bar->addWidget(heading, 1);
    bar->addWidget(new ToolbarSide(trailing, leading));
    page->addLayout(bar);

    auto* content = new QWidget;
    column_ = new QVBoxLayout(content);
    column_->setContentsMargins(20, 8, 20, 20);
    column_->setSpacing(22);
    column_->addStretch(1);
    scroll_ = backdropScrollArea(content);
    page->addWidget(scroll_, 1);
}

ListSection* ListSheet::addSection(const QString& header, const QString& footer) {
    auto* section = new ListSection(header, footer);
    addContent(section);
    return section;
}

void ListSheet::addContent(QWidget* widget) { column_->insertWidget(column_->count() - 1, widget); }   // before the stretch

void ListSheet::showNoContent() {
    // The focus first: a focused control handing it on as it hides would pass it from one
    // hidden control to the next, or let it fall to nothing.
    setFocus(Qt::OtherFocusReason);
    for (QWidget* part : page_->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) part->hide();
    setWindowTitle(QString());
}

void ListSheet::addFixedContent(QWidget* widget) { page_->insertWidget(page_->count() - 1, widget); }   // before the list

}  // namespace vq
