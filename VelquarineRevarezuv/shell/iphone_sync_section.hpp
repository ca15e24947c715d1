// The content of the "Take your roster to iPhone" card: switching phone sync on and off,
// the pairing QR code and the connection code to copy, the paired phones, and recovery from a
// start that failed or needs the keyring's approval. Reads the application model; each
// control calls one of its sync operations. The pairing code is renewed every 10 seconds
// while it is open, and the "copied" feedback falls back 3 seconds after the last copy.
#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include "ui/app_environment.hpp"

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace vq {

class DisclosureGroup;
class MacRevarezuvModel;
class PairingQRCodeView;
class SymbolLabel;

struct IPhoneSyncTimings {
    std::chrono::milliseconds codeRefresh{10000};
    std::chrono::milliseconds copyFeedback{3000};
};

class IPhoneSyncSection : public QWidget {
    Q_OBJECT
public:
    IPhoneSyncSection(MacRevarezuvModel& model, AppServices services, IPhoneSyncTimings timings = {},
                      QWidget* parent = nullptr);

    // Whether the pairing code is shown: set by "Enable iPhone sync", bound to the QR group.
    bool showPairing() const { return showPairing_; }
    void setShowPairing(bool show);
    bool showCopied() const { return showCopied_; }
    // The screen's timed work runs only while the screen is shown; a screen shown anew starts
    // from a collapsed code and no feedback.
    void setActive(bool active);
    bool isRenewingCode() const { return codeTimer_.isActive(); }
    // "Revoke and create new code" of the screen's confirmation.
    void replacePairing();

Q_SIGNALS:
    // "Replace connection code…" or "Replace saved pairing…": the screen asks for confirmation.
    void replaceRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void rebuildPhones();
    void copyCode();
    void updateCodeRenewal();
    // Runs a sync operation that swaps the state block for others until it ends (a start, a
    // replacement) without moving the page: the block keeps its height meanwhile and its place
    // on the screen throughout, so the blocks it ends with open below where the player clicked;
    // a replacement that ends with the code open shows the new QR where the old one stood, as
    // far as the page's length allows, with its copy button in view.
    void keepPlaceDuring(const std::function<void(std::function<void()> done)>& operation);
    // `codeWasAt`: the old QR's top in the scroll area's viewport.
    void placeCode(int codeWasAt);

    MacRevarezuvModel& model_;
    AppServices services_;
    IPhoneSyncTimings timings_;
    bool active_ = false;
    bool showPairing_ = false;
    bool showCopied_ = false;
    QTimer codeTimer_;
    QTimer copyTimer_;
    int placeHolds_ = 0;
    std::optional<int> codeWasAt_;
    // The control of this section that held the focus when the operation started, and where it
    // stood in the window; forgotten once the player works the window meanwhile.
    QPointer<QWidget> focusWas_;
    QRect focusStood_;
    void forgetFocusPlace();
    void settleFocus();

    QWidget* stateBlock_;
    QWidget* approval_;
    QPushButton* approve_;
    QWidget* failed_;
    QLabel* failure_;
    QPushButton* retry_;
    QWidget* running_;
    SymbolLabel* runningTitle_;
    QWidget* lastConnection_;
    QLabel* lastConnectionValue_;
    QLabel* reviewHint_;
    DisclosureGroup* pairingGroup_;
    PairingQRCodeView* qrCode_;
    QPushButton* copy_;
    QPushButton* replaceCode_;
    QWidget* starting_;
    QWidget* off_;
    DisclosureGroup* phones_;
    QVBoxLayout* phoneRows_;
    QWidget* controls_;
    QPushButton* replaceSaved_;
    QPushButton* turnOff_;
};

}  // namespace vq
