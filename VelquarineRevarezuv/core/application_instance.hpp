// One running application per data folder. The first start holds the lock file
// "velquarine.lock" in the application folder for as long as it runs and listens on the local
// socket "velquarine.socket" beside it; a later start finds the lock held and asks the first,
// through the socket, to bring its main window forward. A lock left by a process that died
// (even by kill -9) is taken over. The command-line tool takes no lock: it works beside the
// application, and the roster store keeps their writes apart.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>

#include <QObject>

class QLocalServer;
class QLockFile;

namespace vq {

inline constexpr const char* kApplicationLockFileName = "velquarine.lock";
inline constexpr const char* kApplicationSocketName = "velquarine.socket";
inline constexpr const char* kAlreadyRunningSentence = "Velquarine is already running.";

class ApplicationInstance : public QObject {
    Q_OBJECT

public:
    enum class Claim {
        first,           // this process runs the application; raiseRequested() may follow
        raisedRunning,   // another one runs it and brought its window forward: end quietly
        running,         // another one runs it but did not answer: say kAlreadyRunningSentence
    };

    explicit ApplicationInstance(std::filesystem::path folder, QObject* parent = nullptr);
    ~ApplicationInstance() override;

    // Takes the lock, or asks its holder to come forward, waiting up to `answerWithin` for the
    // holder (which may itself be starting) to answer. A folder where no lock file can be made
    // counts as first: the store's own failure then tells the user what is wrong.
    Claim claim(std::chrono::milliseconds answerWithin = std::chrono::seconds(5));

Q_SIGNALS:
    // A later start asked for the main window (only after claim() gave `first`).
    void raiseRequested();

private:
    void listen();
    bool askRunning(std::chrono::milliseconds answerWithin);

    std::filesystem::path folder_;
    std::unique_ptr<QLockFile> lock_;
    QLocalServer* server_ = nullptr;
};

}  // namespace vq
