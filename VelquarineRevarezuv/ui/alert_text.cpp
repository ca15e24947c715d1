#include "ui/alert_text.hpp"

#include <algorithm>

#include <QLabel>
#include <QWidget>
#include <QScreen>

namespace vq {

namespace {

// A sentence reads comfortably up to about this many characters a line; the box widens to it
// before the sentence wraps, and never past two thirds of the room the screen gives it.
constexpr int kReadableCharacters = 80;

// The width the message's label needs: its widest line, with prose wrapped at the readable
// width (a line that must not wrap, such as a link, may be wider), within what the screen holds.
int messageWidth(QLabel& label) {
    label.ensurePolished();   // in the font it will show in
    label.setWordWrap(false);
    const int natural = label.sizeHint().width();
    label.setWordWrap(true);
    const int unbreakable = label.minimumSizeHint().width();
    const int room = alertMessageRoom(label);
    const int readable = std::min(QFontMetrics(label.font()).averageCharWidth() * kReadableCharacters, room * 2 / 3);
    return std::min(std::max(unbreakable, std::min(natural, readable)), room);
}

// The width a desktop's title bar needs to show `heading` whole: the heading in the bold face
// title bars use, beside the bar's icon and its three buttons. The heading's column is made that
// wide, so the box is wider by its icon and margins, room for a window manager's larger font.
int titleBarWidth(const QWidget& box, const QString& heading) {
    QFont font = box.font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    constexpr int kIconAndButtons = 6;   // in lines of the title's font
    return metrics.horizontalAdvance(heading) + kIconAndButtons * metrics.height();
}

}  // namespace

int alertMessageRoom(const QWidget& over) {
    const QScreen* screen = over.screen();
    const int screenWidth = screen ? screen->availableGeometry().width() : 1024;
    // The widest a message box makes itself on a screen that wide (a small screen's whole width),
    // less its icon, margins and spacing beside the text.
    constexpr int kBesideTheText = 140;
    return (screenWidth <= 1024 ? screenWidth : std::min(screenWidth - 480, 1000)) - kBesideTheText;
}

void setAlertText(QMessageBox& box, const QString& heading, const QString& message) {
    box.setWindowTitle(heading);
    box.setInformativeText(message);
    if (!message.isEmpty())
        if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
            label->setMinimumWidth(messageWidth(*label));
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
        // The heading reads as one, above the sentence in the same size, as the desktop's own
        // alerts set it; its weight is given before the box fits itself to the words.
        QFont bold = label->font();
        bold.setWeight(QFont::DemiBold);
        label->setFont(bold);
        // A short message leaves the box narrower than its title, which window managers then
        // cut ("Roster impo…ouldn’t finish").
        label->setMinimumWidth(std::min(titleBarWidth(box, heading), alertMessageRoom(box)));
    }
    // Last: the box fits itself to its words whenever its text is set.
    box.setTextFormat(Qt::PlainText);
    box.setText(heading);
}

QMessageBox* makeAlert(QMessageBox::Icon icon, const QString& heading, const QString& message, QWidget* parent) {
    auto* box = new QMessageBox(parent);
    box->setIcon(icon);
    setAlertText(*box, heading, message);
    return box;
}

}  // namespace vq
