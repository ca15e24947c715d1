// The words of every alert and confirmation, as the desktop's own alerts show them: the heading
// as the box's primary text and the sentence below it, in a box wide enough for the sentence to
// read in a line or two. Window managers elide a dialog's title, and some show none, so the title
// bar only repeats the heading.
#pragma once

#include <QMessageBox>
#include <QString>

namespace vq {

// Gives `box` its heading and message (plain or rich text, as a label takes it; none leaves the
// heading alone). Called again while the box shows, it takes the new words and fits them.
void setAlertText(QMessageBox& box, const QString& heading, const QString& message);

// The widest an alert's message can be on the screen of `over`, beside the alert's icon.
int alertMessageRoom(const QWidget& over);

// A box of `icon` over `parent` with those words and no buttons yet.
QMessageBox* makeAlert(QMessageBox::Icon icon, const QString& heading, const QString& message, QWidget* parent);

}  // namespace vq
