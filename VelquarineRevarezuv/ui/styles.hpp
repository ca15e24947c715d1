// The application's look in one place: colours, display type, spacing and the dark palette.
#pragma once

#include <QColor>
#include <QFont>

#include "catalogue/game_content.hpp"

class QAbstractButton;
class QApplication;
class QWidget;

namespace vq::style {

// The shared gold accent, the tint of the whole application.
const QColor& accentGold();

QColor accentColor(raid::GameContent content);       // content cards and share cards
QColor backgroundColor(raid::GameContent content);   // their dark backgrounds

// Panels and cards: fill (0.075, 0.09, 0.145) at 0.94 and a 1-point gold border at 0.2.
QColor panelFill();
QColor panelBorder();
// Backdrop gradient, top and bottom.
QColor backdropTop();
QColor backdropBottom();
// Raised gold button: label colour and the gradient's ends (gold in the middle).
QColor raisedButtonText();
QColor raisedButtonTop();
QColor raisedButtonBottom();

QColor primaryText();
QColor secondaryText();
QColor tertiaryText();   // footnotes under the secondary text
QColor successText();    // what a team covers or gains
QColor warningText();   // warnings and failures
QColor destructiveText();   // actions that revoke or remove
// The text of every disabled control and menu item, whatever colour it has when enabled.
QColor disabledText();

// Text styles of the screens, in points.
enum class TextStyle { title, title2, headline, body, callout, subheadline, footnote, caption, caption2 };
QFont font(TextStyle style, QFont::Weight weight = QFont::Normal);
// The display font "Cinzel" at a size, falling back to the system's substitute.
QFont displayFont(qreal pointSize, QFont::Weight weight = QFont::DemiBold);
QFont monospaceFont(TextStyle style);

// Full-page screens: sections 22 apart, padded 30, at most 800 wide.
inline constexpr int kPageSpacing = 22;
inline constexpr int kPagePadding = 30;
inline constexpr int kPageMaxWidth = 800;
inline constexpr int kCardPadding = 22;
inline constexpr int kCardSpacing = 16;
inline constexpr int kCardRadius = 18;

// Dark palette and the desktop style, once at start. The style draws the text of a disabled
// control or menu item in disabledText(), so screens colour their labels and buttons for the
// enabled state alone. How the controls answer the player is installed beside it
// (ui/interaction_rules.hpp).
void applyApplicationStyle(QApplication& app);

// A label's or button's text colour.
void setTextColor(QWidget* widget, const QColor& color);

// The platform's bordered button look: a quiet outlined button for secondary actions.
void makeBordered(QAbstractButton* button);
// A bordered button whose action destroys something (revoking, disconnecting): red label.
void makeDestructive(QAbstractButton* button);
// A text link: gold, flat, with a pointing cursor.
void makeLink(QAbstractButton* button, TextStyle textStyle = TextStyle::body);
// The prominent button of a small screen: filled gold.
void makeProminent(QAbstractButton* button);

}  // namespace vq::style
