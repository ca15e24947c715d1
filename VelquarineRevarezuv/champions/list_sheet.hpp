// The sheets of the champion, roster and import screens: a titled toolbar with the shared
// "Done" button, and a scrolling list of inset sections (header, rows on a panel, footer).
// At least 560 × 540; Escape closes the sheet as the platform's own dismissal.
#pragma once

#include <functional>
#include <string_view>

#include <QWidget>

#include "ui/navigation.hpp"

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace vq {

// "Done": runs `action` when pressed. Its object name is "done".
QPushButton* makeDoneButton(std::function<void()> action);
// Closes the sheet or window that presents `host` (the sheet's own dismissal).
void doneButtonAction(QWidget* host);

// A button that is a whole row of a list: its title (after `symbol`, when given) in `color`,
// leading-aligned and padded as the list pads its rows. Destructive rows ("Clear refinements")
// pass style::destructiveText(), actions style::accentGold().
void styleListRowButton(QPushButton* button, const QColor& color, std::string_view symbol = {});
QPushButton* makeListRowButton(const QString& title, const QColor& color, std::string_view symbol = {});

// Where the toolbar holds the Done button: leading (cancellation) or trailing (confirmation).
enum class ToolbarPlacement { cancellationAction, confirmationAction };

// One section of a list: an optional header and footer around its rows, which sit on a panel
// separated by hairlines.
class ListSection : public QWidget {
    Q_OBJECT
public:
    ListSection(const QString& header, const QString& footer, QWidget* parent = nullptr);
    void addRow(QWidget* row);
    // Takes every row out; each is deleted once control is back in the event loop.
    void clearRows();
    int rowCount() const;
    QLabel* header() const { return header_; }
    QLabel* footer() const { return footer_; }
    // For a row that places rows of its own: the margins a section gives each row, and the
    // colour of the hairline in the 1-point gap between two of them (inset by the left margin).
    static QMargins rowPadding();
    static QColor hairlineColor();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* header_;
    QLabel* footer_;
    QWidget* panel_;
    QVBoxLayout* rows_;
};

class ListSheet : public Sheet {
    Q_OBJECT
public:
    // Without `doneAction` the Done button closes the sheet. Placed as the confirmation action,
    // Done is what Return does.
    ListSheet(QWidget* parent, const QString& title, ToolbarPlacement donePlacement,
              std::function<void()> doneAction = {});
    // A form sheet: `cancellation` ("Cancel", "Close") leads the toolbar and `confirmation`
    // ("Apply", "Save attempt") trails it and is what Return does; there is no Done button. At least `minimum`,
    // opening at `ideal`.
    ListSheet(QWidget* parent, const QString& title, QPushButton* cancellation, QPushButton* confirmation,
              QSize minimum, QSize ideal);
    // A new section at the end of the list.
    ListSection* addSection(const QString& header = {}, const QString& footer = {});
    // Content that is no section, at the end of the list.
    void addContent(QWidget* widget);
    // Content between the toolbar and the list that stays in place while the list scrolls
    // (a search field), in the order added.
    void addFixedContent(QWidget* widget);
    // Null in a form sheet.
    QPushButton* doneButton() const { return done_; }
    // The area the sections scroll in.
    QScrollArea* scrollArea() const { return scroll_; }
    // A form sheet's two buttons; null in a sheet with Done.
    QPushButton* cancellationButton() const { return cancellation_; }
    QPushButton* confirmationButton() const { return confirmation_; }
    // For a sheet whose subject no longer exists: the toolbar (title and buttons), the list and
    // the window's title go, and the empty sheet stays until the user closes it. The sheet holds
    // the keyboard focus itself, so Escape and the window's close button still close it.
    void showNoContent();

private:
    void buildPage(const QString& title, QPushButton* leading, QPushButton* trailing);

    QVBoxLayout* page_;
    QVBoxLayout* column_;
    QScrollArea* scroll_ = nullptr;
    QPushButton* done_;
    QPushButton* cancellation_ = nullptr;
    QPushButton* confirmation_ = nullptr;
};

}  // namespace vq
