#include "teams/form_rows.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QResizeEvent>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QAbstractTextDocumentLayout>

#include "ui/brand_panels.hpp"
#include "ui/scroll_reveal.hpp"
#include "ui/styles.hpp"
#include "ui/toggle_row.hpp"

namespace vq {

namespace {

// A one-line field never narrower than its placeholder: the placeholder is the example that
// says what to type, and a cut one hides the example.
class FormField : public QLineEdit {
public:
    QSize minimumSizeHint() const override {
        QSize size = QLineEdit::minimumSizeHint();
        int width = std::max(size.width(), ownNarrowest());
        if (group_)
            for (const QPointer<FormField>& other : *group_)
                if (other && other != this) width = std::max(width, other->ownNarrowest());
        size.setWidth(width);
        return size;
    }
    QSize sizeHint() const override {
        QSize size = QLineEdit::sizeHint();
        size.setWidth(std::max(size.width(), minimumSizeHint().width()));
        return size;
    }

    // Fields of one group take the width of the widest, so a column of them lines up.
    static void group(const std::vector<QLineEdit*>& fields) {
        auto shared = std::make_shared<std::vector<QPointer<FormField>>>();
        for (QLineEdit* field : fields)
            if (auto* formField = dynamic_cast<FormField*>(field)) shared->push_back(formField);
        for (const QPointer<FormField>& field : *shared) {
            field->group_ = shared;
            field->updateGeometry();
        }
    }

private:
    static constexpr int kNarrowest = 240;
    std::shared_ptr<std::vector<QPointer<FormField>>> group_;

    int ownNarrowest() const { return std::max(kNarrowest, widthShowing(placeholderText())); }
    // The field's width whose text area holds `text`, measured as the line edit lays out its
    // text: its text and content margins, two points each side, and the style's frame.
    int widthShowing(const QString& text) const {
        const QMargins textMargins = this->textMargins(), contents = contentsMargins();
        const int inner = fontMetrics().horizontalAdvance(text) + 2 * 2 + textMargins.left() + textMargins.right() +
                          contents.left() + contents.right() + 1;
        QStyleOptionFrame option;
        initStyleOption(&option);
        return style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(inner, fontMetrics().height()), this).width();
    }
};

}  // namespace

QWidget* labelledFormRow(const QString& label, QWidget* control) {
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(12);
    QLabel* title = makeText(label, style::TextStyle::body);
    title->setBuddy(control);
    line->addWidget(title, 1);
    line->addWidget(control, 0, Qt::AlignRight | Qt::AlignVCenter);
    return row;
}

QWidget* stackedFormRow(const QString& label, QWidget* control) {
    auto* row = new QWidget;
    auto* stack = columnIn(row, 4);
    QLabel* title = makeText(label, style::TextStyle::subheadline, style::secondaryText());
    title->setBuddy(control);
    stack->addWidget(title);
    stack->addWidget(control);
    return row;
}

QComboBox* makeFormPicker(const QString& label, const std::vector<QString>& titles, const QString& objectName) {
    auto* picker = new QComboBox;
    for (const QString& title : titles) picker->addItem(title);
    picker->setObjectName(objectName);
    picker->setAccessibleName(label);
    picker->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    picker->setFont(style::font(style::TextStyle::body));
    return picker;
}

QCheckBox* makeFormToggle(const QString& label, const QString& objectName) {
    auto* toggle = new ToggleRow(label);
    toggle->setObjectName(objectName);
    return toggle;
}

QLineEdit* makeFormField(const QString& label, const QString& objectName) {
    auto* field = new FormField;
    field->setObjectName(objectName);
    field->setPlaceholderText(label);
    field->setAccessibleName(label);
    field->setFont(style::font(style::TextStyle::body));
    return field;
}

void matchFormFieldWidths(const std::vector<QLineEdit*>& fields) { FormField::group(fields); }

QLabel* makeFormCaption(const QString& text, const QColor& color) {
    return makeText(text, style::TextStyle::caption, color);
}

QLabel* makeFormCaption(const QString& text) { return makeFormCaption(text, style::secondaryText()); }

GrowingTextField::GrowingTextField(const QString& label, const QString& objectName, QWidget* parent)
    : QPlainTextEdit(parent) {
    setObjectName(objectName);
    setLabel(label);
    setFont(style::font(style::TextStyle::body));
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Wrapping changes the line count too, so follow the layout as well as the text; the layout
    // tells of lines it wraps anew only when it is asked to draw them.
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &GrowingTextField::fitToText);
    connect(this, &QPlainTextEdit::textChanged, this, &GrowingTextField::fitToText);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &GrowingTextField::keepCaretInView);
    fitToText();
}

void GrowingTextField::setText(const QString& text) {
    if (text != toPlainText()) setPlainText(text);
}

void GrowingTextField::setLabel(const QString& label) {
    setPlaceholderText(label);
    setAccessibleName(label);
    // The editor repaints for its placeholder only when the placeholder appears or goes, so a
    // new placeholder in an empty field would go unseen until something else repaints it.
    viewport()->update();
}

QSize GrowingTextField::sizeHint() const { return {QPlainTextEdit::sizeHint().width(), fittingHeight()}; }

// The editor shows its scroll bar unless the viewport holds the laid-out lines with the
// document's margin above and below them and one pixel to spare. The lines are as tall as the
// layout made them (leading included, each rounded up to whole pixels), often a pixel more than
// the font's rounded line spacing.
int GrowingTextField::fittingHeight() const {
    constexpr int kMostLines = 8;
    const auto* layout = document()->documentLayout();
    qreal blocksHeight = 0;
    int lines = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (!block.isVisible()) continue;
        blocksHeight += layout->blockBoundingRect(block).height();   // the last one holds the bottom margin
        lines += std::max(block.layout()->lineCount(), 1);
    }
    const qreal margin = document()->documentMargin();
    qreal textHeight = blocksHeight - margin;
    if (lines > kMostLines) textHeight = textHeight * kMostLines / lines;
    textHeight = std::max(textHeight, qreal(QFontMetricsF(font()).lineSpacing()));
    const QMargins frame = contentsMargins();
    const QMargins viewport = viewportMargins();
    return int(std::ceil(textHeight + 2 * margin)) + 1 + frame.top() + frame.bottom() + viewport.top() + viewport.bottom();
}

QSize GrowingTextField::minimumSizeHint() const { return {80, sizeHint().height()}; }

void GrowingTextField::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    if (event->size().width() != event->oldSize().width()) fitToText();
    if (event->size().height() != event->oldSize().height()) keepCaretInView();
}

void GrowingTextField::keepCaretInView() {
    if (!hasFocus() || caretCheckPending_) return;
    // Once the page has grown with the field: before, the scroll range cannot reach a caret that
    // went past the page's old end. A paste's many changes make one check.
    caretCheckPending_ = true;
    QTimer::singleShot(0, this, [this] {
        caretCheckPending_ = false;
        if (!hasFocus()) return;
        layOutPendingWidgets();
        QRect caret(viewport()->mapTo(this, cursorRect().topLeft()), cursorRect().size());
        // On the last line shown, the field's end shows with it.
        if (height() - caret.bottom() < 2 * caret.height()) caret.setBottom(height() - 1);
        revealInScrollAreas(this, caret, style::kCardSpacing / 2);
    });
}

void GrowingTextField::fitToText() {
    setFixedHeight(sizeHint().height());
    updateGeometry();
}

}  // namespace vq
