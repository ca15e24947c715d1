/*
 * Builds a column holding the QR image, two lines of scanning instructions and a fallback
 * sentence, then lets setCode choose which of them show. setCode stores the code, tries to turn it
 * into a QR image, and shows the image with its instructions when that worked, or the sentence
 * alone when it did not. The constructor ends by calling setCode, so each view starts in one of
 * those two states, even with an empty code.
 */
#include "shell/pairing_qr_code_view.hpp"

#include <QLabel>
#include <QVBoxLayout>

#include "pairing_qr_code.hpp"
#include "ui/brand_panels.hpp"
#include "ui/qr_code.hpp"

namespace vq {

PairingQRCodeView::PairingQRCodeView(const QString& code, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pairingQRCode"));
    // One element for assistive technology; the image itself is decoration.
    setAccessibleName(QStringLiteral("Pairing QR code. Scan using Scan Mac QR code in the iPhone app."));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 8, 0, 8);
    column->setSpacing(10);

    picture_ = new QLabel;
    picture_->setObjectName(QStringLiteral("pairingQRCodeImage"));
    // Fixed at kSide on both sides, the same side passed to qrPixmap below.
    picture_->setFixedSize(kSide, kSide);
    picture_->setStyleSheet(QStringLiteral("background: white;"));
    column->addWidget(picture_, 0, Qt::AlignHCenter);

    // The two instruction lines share one widget, so a single setVisible shows or hides both
    // together with the image.
    instructions_ = new QWidget;
    auto* lines = new QVBoxLayout(instructions_);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(10);
    auto* scan = makeText(QStringLiteral("Scan with your iPhone"), style::TextStyle::headline);
    scan->setAlignment(Qt::AlignHCenter);
    lines->addWidget(scan);
    auto* path = makeText(QStringLiteral("Roster \u2192 Connect Mac \u2192 Scan Mac QR code"), style::TextStyle::callout,
                          style::secondaryText());
    path->setAlignment(Qt::AlignHCenter);
    lines->addWidget(path);
    column->addWidget(instructions_);

    fallback_ = makeText(QStringLiteral("The QR code could not be displayed. Copy the connection code instead."),
                         style::TextStyle::body, style::secondaryText());
    fallback_->setObjectName(QStringLiteral("pairingQRCodeFallback"));
    fallback_->setAlignment(Qt::AlignHCenter);
    column->addWidget(fallback_);
    setCode(code);
}

void PairingQRCodeView::setCode(const QString& code) {
    code_ = code;
    // Cleared first, so a failed conversion leaves a null image rather than the previous code's.
    image_ = QImage();
    try {
        const QByteArray bytes = code.toUtf8();
        // The view points into bytes, which lives until the end of this statement's block,
        // covering the whole call.
        image_ = toImage(vqsync::PairingQRCode::image(std::string_view(bytes.constData(), std::size_t(bytes.size()))));
    } catch (const std::exception&) {
        // Not a connection code, or too long for a symbol: the sentence stands in for it.
    }
    const bool drawn = !image_.isNull();
    if (drawn) {
        // Passing devicePixelRatioF lets the pixmap match the screen's pixel density.
        picture_->setPixmap(qrPixmap(image_, kSide, devicePixelRatioF()));
    } else {
        picture_->clear();
    }
    // Exactly one of the two shows: image with instructions, or the sentence.
    picture_->setVisible(drawn);
    instructions_->setVisible(drawn);
    fallback_->setVisible(!drawn);
}

}  // namespace vq
