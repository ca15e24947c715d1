// Everything a screen takes from outside itself, handed to it explicitly: the loaded
// catalogue, the roster store, and the desktop services (links, clipboard, file dialogs,
// clock). Tests build it with fakes (VelquarineRevarezuv/testing).
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QImage>
#include <QString>
#include <QUrl>

#include "catalogue/champion_dataset.hpp"
#include "ui/roster_store.hpp"

class QDialog;
class QObject;
class QWidget;

namespace vq {

class MacRevarezuvModel;
class MacAccountSync;
class MacUpdateModel;
class UserDefaults;
struct OwnedChampion;

// Opens a link in the program that handles it; false when none accepted it.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    virtual bool open(const QUrl& url) = 0;
    // The same, told whether the desktop really took the link (its opener's exit status, a
    // mail link's program): `done` is told on the GUI thread, perhaps later, so the caller never
    // waits for it; it is not told once `context` is gone.
    virtual void openThen(const QUrl& url, QObject* context, std::function<void(bool accepted)> done) {
        (void)context;
        done(open(url));
    }
};

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void setText(const QString& text) = 0;   // replaces what was there
    virtual void setImage(const QImage& image) = 0;  // replaces what was there
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // Nothing when the user cancels. `filter` in the Qt file dialog form ("Images (*.png)").
    virtual std::optional<QString> openFile(QWidget* parent, const QString& title, const QString& filter) = 0;
    // Several existing files, in the order the user gave them; empty when the user cancels.
    virtual std::vector<QString> openFiles(QWidget* parent, const QString& title, const QString& filter) = 0;
    virtual std::optional<QString> saveFile(QWidget* parent, const QString& title, const QString& suggestedName,
                                            const QString& filter) = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::chrono::system_clock::time_point now() const = 0;
};

// Asks the platform to invite a review of the program. The Linux desktop has no such
// invitation, so the installed program's requester does nothing; callers keep their own
// once-per-version bookkeeping.
class ReviewRequester {
public:
    virtual ~ReviewRequester() = default;
    virtual void requestReview() = 0;
};

struct AppServices {
    UrlOpener* urls = nullptr;
    Clipboard* clipboard = nullptr;
    FileDialogs* files = nullptr;
    Clock* clock = nullptr;
    UserDefaults* defaults = nullptr;     // the user-defaults keys of the screens
    ReviewRequester* review = nullptr;
};

// The catalogue that screens outside the main window's root view see (the help window among
// them): schema 1, version "empty", no champions.
const std::shared_ptr<const raid::ChampionDataset>& emptyChampionDataset();

struct AppEnvironment {
    std::shared_ptr<const raid::ChampionDataset> championDataset = emptyChampionDataset();
    std::shared_ptr<RosterStoreContext> store;   // none outside the main window's root view
    AppServices services;
    // The long-lived models of the run; none in tests of the windows alone.
    MacRevarezuvModel* revarezuv = nullptr;
    MacAccountSync* accountSync = nullptr;
    MacUpdateModel* updates = nullptr;
    // Opens the roster settings of one owned champion (the Roster section's champion detail)
    // as a sheet over `parent` and returns it; the champion profile's "Edit roster settings"
    // calls it. Set where that screen is built; without it the profile offers no such button.
    std::function<QDialog*(QWidget* parent, const raid::Champion& champion, std::shared_ptr<OwnedChampion> row)>
        openRosterSettings;
};

}  // namespace vq
