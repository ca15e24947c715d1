/*
 * Defines the application's colours, fonts and button looks, and installs a Fusion-based proxy
 * style with a dark palette. Colours are built fresh on each call from fixed fractions, except the
 * gold accent, which is built once and returned by reference. applyApplicationStyle, run once at
 * start, installs DesktopStyle, whose overrides grey every disabled label, symbol and menu item
 * whatever colour a screen gave it. The make helpers style single buttons with style sheets, whose
 * colours bypass the palette.
 */
#include "ui/styles.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusFrame>
#include <QFontDatabase>
#include <QImage>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <QTextEdit>
#include <QWidget>

#include "ui/focus_ring.hpp"

namespace vq::style {

namespace {
// Channels are fractions from 0 to 1, so rgb(1, 1, 1, 0.35) is white at 35 % opacity.
QColor rgb(double r, double g, double b, double a = 1.0) { return QColor::fromRgbF(float(r), float(g), float(b), float(a)); }
}  // namespace

const QColor& accentGold() {
    // A function-local static: built once, on the first call, and the returned reference stays
    // valid for the whole program.
    static const QColor gold = rgb(0.95, 0.75, 0.28);
    return gold;
}

QColor accentColor(raid::GameContent content) {
    using raid::GameContent;
    // A value no case names, such as one cast from an out-of-range integer, falls through to the
    // gold accent after the switch.
    switch (content) {
    case GameContent::clanBoss: return rgb(0.82, 0.22, 0.26);
    case GameContent::hydra: return rgb(0.07, 0.52, 0.56);
    case GameContent::dragon: return rgb(0.11, 0.64, 0.48);
    case GameContent::iceGolem: return rgb(0.28, 0.62, 0.80);
    case GameContent::spider: return rgb(0.58, 0.35, 0.78);
    case GameContent::fireKnight: return rgb(0.86, 0.38, 0.14);
    case GameContent::sandDevil: return rgb(0.79, 0.57, 0.36);
    case GameContent::arenaOffense: return rgb(0.93, 0.56, 0.16);
    case GameContent::arenaDefense: return rgb(0.38, 0.42, 0.85);
    }
    return accentGold();
}

QColor backgroundColor(raid::GameContent content) {
    using raid::GameContent;
    // Darker partners of the accents, one per content; an unnamed value falls back to the
    // backdrop's bottom colour.
    switch (content) {
    case GameContent::clanBoss: return rgb(0.34, 0.07, 0.12);
    case GameContent::hydra: return rgb(0.02, 0.18, 0.22);
    case GameContent::dragon: return rgb(0.04, 0.27, 0.23);
    case GameContent::iceGolem: return rgb(0.07, 0.22, 0.33);
    case GameContent::spider: return rgb(0.21, 0.10, 0.33);
    case GameContent::fireKnight: return rgb(0.36, 0.13, 0.04);
    case GameContent::sandDevil: return rgb(0.29, 0.19, 0.10);
    case GameContent::arenaOffense: return rgb(0.44, 0.22, 0.05);
    case GameContent::arenaDefense: return rgb(0.14, 0.15, 0.40);
    }
    return backdropBottom();
}

QColor panelFill() { return rgb(0.075, 0.09, 0.145, 0.94); }
QColor panelBorder() {
    QColor c = accentGold();
    c.setAlphaF(0.2f);
    return c;
}
QColor backdropTop() { return rgb(0.07, 0.08, 0.13); }
QColor backdropBottom() { return rgb(0.03, 0.04, 0.08); }
QColor raisedButtonText() { return rgb(0.16, 0.11, 0.02); }
QColor raisedButtonTop() { return rgb(1.0, 0.85, 0.45); }
QColor raisedButtonBottom() { return rgb(0.82, 0.58, 0.16); }
QColor primaryText() { return QColor(Qt::white); }
QColor secondaryText() { return rgb(0.92, 0.92, 0.96, 0.6); }
QColor tertiaryText() { return rgb(0.92, 0.92, 0.96, 0.36); }
QColor successText() { return QColor(48, 209, 88); }
QColor warningText() { return QColor(255, 159, 10); }
QColor destructiveText() { return QColor(255, 105, 97); }
QColor disabledText() { return rgb(1, 1, 1, 0.35); }

namespace {
// Sizes in pixels, a little above the desktop-platform sizes for Linux screens.
int pixelSize(TextStyle style) {
    // headline and body share 14 pixels and differ only in the weight font() adds; a value no case
    // names gets 14 as well.
    switch (style) {
    case TextStyle::title: return 26;
    case TextStyle::title2: return 20;
    case TextStyle::headline: return 14;
    case TextStyle::body: return 14;
    case TextStyle::callout: return 13;
    case TextStyle::subheadline: return 13;
    case TextStyle::footnote: return 12;
    case TextStyle::caption: return 12;
    case TextStyle::caption2: return 11;
    }
    return 14;
}
}  // namespace

QFont font(TextStyle style, QFont::Weight weight) {
    QFont f = QApplication::font();
    f.setPixelSize(pixelSize(style));
    // Only an unspecified (Normal) headline turns DemiBold: font(headline) is 14 px DemiBold,
    // font(headline, QFont::Bold) stays Bold, font(body) stays 14 px Normal.
    if (style == TextStyle::headline && weight == QFont::Normal) weight = QFont::DemiBold;
    f.setWeight(weight);
    return f;
}

QFont displayFont(qreal size, QFont::Weight weight) {
    QFont f(QStringLiteral("Cinzel"));
    // The size is applied as a pixel size rounded to the nearest whole pixel, so 13.5 gives 14 and
    // 13.4 gives 13.
    f.setPixelSize(qRound(size));
    f.setWeight(weight);
    return f;
}

QFont monospaceFont(TextStyle style) {
    // The system's fixed-width font keeps its own weight; only the pixel size comes from the
    // style, so footnote gives 12 px.
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPixelSize(pixelSize(style));
    return f;
}

namespace {

// Fusion with one look for whatever is disabled: its text in disabledText(), its symbol grey
// at the same opacity. Screens give labels and buttons their colour for every state of the
// palette at once (gold text buttons, tinted captions), so a disabled one would keep it;
// Fusion etches disabled text with a copy in the palette's light colour, a bright line on this
// dark palette that makes a disabled menu item read as white; and it lightens a disabled
// symbol towards white, which leaves the white symbols of menus as they were.
class DesktopStyle : public QProxyStyle {
public:
    explicit DesktopStyle(QStyle* base) : QProxyStyle(base) {}

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        // Returning 0 for the etch hint removes the light offset copy under disabled text; every
        // hint not handled here goes to Fusion.
        if (hint == SH_EtchDisabledText) return 0;
        // The focus ring is not hidden by the control's neighbours, and may lie inside the frame
        // where the frame is cut off (focus_ring.hpp).
        if (hint == SH_FocusFrame_AboveWidget) return 1;
        if (hint == SH_FocusFrame_Mask) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }

    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                      const QString& text, QPalette::ColorRole textRole) const override {
        // NoRole text is drawn with the painter's current pen, so there is no palette colour to
        // replace and it passes through unchanged.
        if (enabled || textRole == QPalette::NoRole) {
            QProxyStyle::drawItemText(painter, rect, flags, palette, enabled, text, textRole);
            return;
        }
        // setColor without a colour group sets every group, so the Disabled group the base style
        // reads holds disabledText() even where a screen set this role for all groups.
        QPalette greyed = palette;
        greyed.setColor(textRole, disabledText());
        QProxyStyle::drawItemText(painter, rect, flags, greyed, enabled, text, textRole);
    }

    QPixmap generatedIconPixmap(QIcon::Mode mode, const QPixmap& pixmap, const QStyleOption* option) const override {
        // Normal, Active and Selected icons keep Fusion's handling; only the disabled one is
        // rebuilt here.
        if (mode != QIcon::Disabled) return QProxyStyle::generatedIconPixmap(mode, pixmap, option);
        // ARGB32 is non-premultiplied with one QRgb per pixel, so each scan line is rewritten in
        // place with straight alpha through qRgba.
        QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
        const double opacity = disabledText().alphaF();
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                // Each pixel becomes its own grey with alpha scaled by about 0.35: opaque white
                // (255, 255, 255, 255) becomes (255, 255, 255, 89), and a transparent pixel stays
                // transparent.
                const int grey = qGray(line[x]);
                line[x] = qRgba(grey, grey, grey, qRound(qAlpha(line[x]) * opacity));
            }
        }
        QPixmap greyed = QPixmap::fromImage(image);
        greyed.setDevicePixelRatio(pixmap.devicePixelRatio());
        return greyed;
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (element == CE_FocusFrame) {
            // Painted by paintFocusFrame instead of Fusion; the cast gives null when the widget is
            // not a QFocusFrame.
            paintFocusFrame(*painter, option->rect, qobject_cast<const QFocusFrame*>(widget));
            return;
        }
        // The menu-item option is looked up only for CE_MenuItem; every other element, and enabled
        // menu items, go to Fusion unchanged.
        const auto* item = element == CE_MenuItem ? qstyleoption_cast<const QStyleOptionMenuItem*>(option) : nullptr;
        if (!item || (item->state & State_Enabled)) {
            QProxyStyle::drawControl(element, option, painter, widget);
            return;
        }
        // The option is copied so the caller's stays untouched; all three text roles are
        // overwritten so whichever the base style reads for the label gives the grey.
        QStyleOptionMenuItem greyed = *item;
        for (QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
            greyed.palette.setColor(role, disabledText());
        QProxyStyle::drawControl(element, &greyed, painter, widget);
    }

    // Focus: the ring around every control that does not mark its focus itself (focus_ring.hpp),
    // in place of Fusion's faint inner rectangle, which would mark such a control twice.
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;
    // The using-declarations keep the QWidget and QPalette overloads visible, which these
    // overrides would otherwise hide. Being a QPointer, focusRing_ makes a repeated polish reuse
    // the tracker, and reads null after unpolish deletes it, so the next polish builds a new one.
    void polish(QApplication* app) override {
        QProxyStyle::polish(app);
        if (!focusRing_) focusRing_ = new FocusRingTracker(this);
    }
    void unpolish(QApplication* app) override {
        delete focusRing_;
        QProxyStyle::unpolish(app);
    }
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        // Both focus-frame margins come from kFocusRingMargin, setting how far the focus frame
        // reaches beyond the focused widget.
        if (metric == PM_FocusFrameHMargin || metric == PM_FocusFrameVMargin) return kFocusRingMargin;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        // Fusion's inner focus rectangle is skipped for widgets that get the ring; with a null
        // widget, or one that marks its own focus, it is still drawn.
        if (element == PE_FrameFocusRect && widget && !marksOwnFocus(widget)) return;
        // A multi-line text field is framed as a one-line field is, so that it shows its focus
        // with the same gold frame (Fusion frames it as a plain panel, focused or not).
        if (element == PE_Frame && (qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QTextEdit*>(widget))) {
            QProxyStyle::drawPrimitive(PE_FrameLineEdit, option, painter, widget);
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

private:
    QPointer<FocusRingTracker> focusRing_;
};

}  // namespace

void applyApplicationStyle(QApplication& app) {
    // The application takes ownership of the proxy style, and the proxy of its Fusion base.
    app.setStyle(new DesktopStyle(QStyleFactory::create(QStringLiteral("Fusion"))));
    QPalette p;
    p.setColor(QPalette::Window, backdropTop());
    p.setColor(QPalette::WindowText, primaryText());
    p.setColor(QPalette::Base, rgb(0.05, 0.06, 0.10));
    p.setColor(QPalette::AlternateBase, rgb(0.09, 0.10, 0.16));
    p.setColor(QPalette::Text, primaryText());
    p.setColor(QPalette::Button, rgb(0.13, 0.15, 0.22));
    p.setColor(QPalette::ButtonText, primaryText());
    p.setColor(QPalette::Highlight, accentGold());
    p.setColor(QPalette::HighlightedText, raisedButtonText());
    p.setColor(QPalette::Link, accentGold());
    p.setColor(QPalette::PlaceholderText, secondaryText());
    p.setColor(QPalette::ToolTipBase, panelFill());
    p.setColor(QPalette::ToolTipText, primaryText());
    // The Disabled lines must come last: each earlier setColor without a group sets every group,
    // so placed before them these three would be overwritten.
    p.setColor(QPalette::Disabled, QPalette::ButtonText, disabledText());
    p.setColor(QPalette::Disabled, QPalette::WindowText, disabledText());
    p.setColor(QPalette::Disabled, QPalette::Text, disabledText());
    app.setPalette(p);
}

void setTextColor(QWidget* widget, const QColor& color) {
    // Sets the roles in every colour group, disabled included; the style's drawItemText is what
    // still greys such a widget's text when disabled.
    QPalette p = widget->palette();
    p.setColor(QPalette::WindowText, color);
    p.setColor(QPalette::Text, color);
    p.setColor(QPalette::ButtonText, color);
    widget->setPalette(p);
}

void makeBordered(QAbstractButton* button) {
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral(
        "QAbstractButton { background: rgba(255, 255, 255, 18); color: white; border: 1px solid rgba(255, 255, 255, 40);"
        " border-radius: 6px; padding: 5px 12px; }"
        "QAbstractButton:hover { background: rgba(255, 255, 255, 28); }"
        "QAbstractButton:pressed { background: rgba(255, 255, 255, 10); }"
        "QAbstractButton:disabled { color: rgba(255, 255, 255, 90); border-color: rgba(255, 255, 255, 20); }"));
}

void makeDestructive(QAbstractButton* button) {
    button->setCursor(Qt::PointingHandCursor);
    // %1 becomes the destructive red's name, #ff6961; the disabled rule uses the same red at alpha
    // 110 out of 255.
    button->setStyleSheet(QStringLiteral(
        "QAbstractButton { background: rgba(255, 255, 255, 18); color: %1; border: 1px solid rgba(255, 255, 255, 40);"
        " border-radius: 6px; padding: 5px 12px; }"
        "QAbstractButton:hover { background: rgba(255, 255, 255, 28); }"
        "QAbstractButton:pressed { background: rgba(255, 255, 255, 10); }"
        "QAbstractButton:disabled { color: rgba(255, 105, 97, 110); border-color: rgba(255, 255, 255, 20); }")
                              .arg(destructiveText().name()));
}

void makeLink(QAbstractButton* button, TextStyle textStyle) {
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(font(textStyle));
    button->setStyleSheet(QStringLiteral("QAbstractButton { background: transparent; border: none; padding: 0; color: %1;"
                                         " text-align: left; }"
                                         "QAbstractButton:hover { text-decoration: underline; }")
                              .arg(accentGold().name()));
}

void makeProminent(QAbstractButton* button) {
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(font(TextStyle::headline));
    button->setMinimumHeight(34);
    // One arg call fills %1 with the gold fill, %2 with the dark label colour and %3 with the
    // darker gold shown while pressed.
    button->setStyleSheet(QStringLiteral(
        "QAbstractButton { background: %1; color: %2; border: none; border-radius: 7px; padding: 6px 14px; }"
        "QAbstractButton:pressed { background: %3; }"
        "QAbstractButton:disabled { background: rgba(255, 255, 255, 40); color: rgba(255, 255, 255, 90); }")
                              .arg(accentGold().name(), raisedButtonText().name(), raisedButtonBottom().name()));
}

}  // namespace vq::style
