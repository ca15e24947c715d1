// The Mac's connection code as a QR code for a phone to scan, with how to scan it; a
// sentence in its place when the code cannot be drawn. The code text itself is never shown
// here: the screen offers it for copying.
#pragma once

#include <QWidget>

class QLabel;

namespace vq {

class PairingQRCodeView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSide = 264;   // the image's frame, blocks kept sharp

    explicit PairingQRCodeView(const QString& code = {}, QWidget* parent = nullptr);
    // Draws the code anew; only a valid connection code is drawn.
    void setCode(const QString& code);
    const QString& code() const { return code_; }
    // The drawn image at its own size (one module = 8 pixels); null when the code could not be drawn.
    const QImage& image() const { return image_; }

private:
    QString code_;
    QImage image_;
    QLabel* picture_;
    QWidget* instructions_;
    QLabel* fallback_;
};

}  // namespace vq
