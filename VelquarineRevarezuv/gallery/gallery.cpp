// Renders each screen of the shell in its key states to PNG files in the folder named on
// the command line, for people to look at. Exits 1 when a screen cannot be drawn or saved.
#include <cstdio>
#include <filesystem>
#include <functional>

#include <QApplication>
#include <QDir>
#include <QVBoxLayout>

#include "gallery/account_gallery.hpp"
#include "gallery/build_gallery.hpp"
#include "gallery/gallery_startup.hpp"
#include "gallery/champion_gallery.hpp"
#include "gallery/finder_gallery.hpp"
#include "gallery/import_gallery.hpp"
#include "gallery/label_fit.hpp"
#include "gallery/roster_gallery.hpp"
#include "gallery/teams_gallery.hpp"
#include "gallery/update_gallery.hpp"
#include "shell/launch_screens.hpp"
#include "shell/main_window.hpp"
#include "shell/root_view.hpp"
#include "shell/velquarine_app.hpp"
#include "testing/fake_services.hpp"
#include "testing/widget_testing.hpp"
#include "ui/app_background.hpp"
#include "ui/app_version.hpp"
#include "ui/brand_panels.hpp"
#include "ui/disclosure_group.hpp"
#include "ui/fonts.hpp"
#include "ui/iphone_app_link.hpp"
#include "ui/memory_roster_store.hpp"
#include "ui/raised_gold_button.hpp"
#include "ui/interaction_rules.hpp"
#include "ui/styles.hpp"

namespace {

// The output folder, set once in main before the first page is saved.
QString gOut;
// Counts pages that could not be saved; any count above zero makes the program exit 1.
int gFailures = 0;

// Every gallery page passes through here: sized, shown, given time to settle, checked for clipped
// labels, grabbed to `<name>.png` in the output folder, then hidden so it does not stay on screen
// under the next page.
void save(QWidget& widget, const QString& name, QSize size = {1180, 820}) {
    widget.resize(size);
    widget.show();
    // A sheet fits itself to the screen as it first shows (the offscreen one is 800 × 600); the
    // page is drawn at the size asked for.
    widget.resize(size);
    // Layouts that depend on width settle over a few passes of the event loop; a page drawn
    // before they have would differ from one run to the next.
    for (int pass = 0; pass < 3; ++pass) {
        // Each pass delivers the pending layout requests, then runs the event loop for 30 ms; the
        // condition is never true, so each wait lasts its whole span.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        vq::testing::waitUntil([] { return false; }, std::chrono::milliseconds(30));
    }
    // Labels too short for their text are counted under this page's name; main reports the total
    // and exits 1 when it is above zero.
    vq::gallery::labelsFit(widget, name);
    const QString file = QDir(gOut).filePath(name + QStringLiteral(".png"));
    // grab() draws the widget at its current size into a pixmap; a failed write is counted and the
    // page is left out of the printed list.
    if (!widget.grab().save(file)) {
        std::fprintf(stderr, "gallery: could not save %s\n", qPrintable(file));
        ++gFailures;
        return;
    }
    // Standard output lists each file written, one per line.
    std::printf("%s\n", qPrintable(file));
    widget.hide();
}

// Every open throws, with the text of a store that is not a database, so the window reaches the
// storage failure screen for `store-failure`.
class FailingOpener : public vq::RosterStoreOpener {
public:
    std::shared_ptr<vq::RosterStoreContext> open(const std::filesystem::path& file) override {
        throw std::runtime_error("The roster store at " + file.string() + " is not a database (SQLite error 26).");
    }
};

// Fixed folder and version text, so the failure screens read the same on every machine; when
// `catalogueFails` is set, loading the catalogue throws an unsupported-schema error.
vq::StartupController::Dependencies startup(vq::RosterStoreOpener& opener, bool catalogueFails) {
    vq::StartupController::Dependencies deps;
    deps.applicationFolder = [] { return std::filesystem::path("/home/player/.local/share/Velquarine Revarezuv"); };
    deps.storeOpener = &opener;
    deps.loadCatalogue = [catalogueFails] {
        if (catalogueFails) throw raid::ChampionDataset::LoadError::unsupportedSchema(2);
        return raid::ChampionDataset::load();
    };
    deps.versionLine = [] { return vq::productVersionLine("0.1.0", "1", "Debian GNU/Linux 12 (bookworm), kernel 6.1.0"); };
    return deps;
}

}  // namespace

int main(int argc, char** argv) {
    // QApplication is built first because it takes Qt's own options out of argv and lowers argc,
    // so the count below sees only the output folder.
    QApplication app(argc, argv);
    // A text cursor that does not blink is drawn the same on every run.
    QApplication::setCursorFlashTime(0);
    if (argc != 2) {
        std::fprintf(stderr, "usage: app_gallery OUTPUT_FOLDER\n");
        return 2;
    }
    gOut = QString::fromLocal8Bit(argv[1]);
    // Creates the folder and any missing parents; an existing folder is left as it is.
    QDir().mkpath(gOut);
    // Style, interaction rules and fonts are set before any widget is built, so every page is
    // drawn with them.
    vq::style::applyApplicationStyle(app);
    vq::installInteractionRules(app);
    vq::registerDisplayFonts();
    // The fake services outlive every app built below, each of which takes them.
    vq::testing::FakeServices fakes;
    const vq::gallery::SaveScreen saveScreen = [](QWidget& widget, const QString& name, QSize size) {
        save(widget, name, size);
    };

    {
        vq::LaunchLoadingView launch;
        save(launch, QStringLiteral("launch"));
    }
    {
        FailingOpener opener;
        vq::VelquarineApp velquarine(startup(opener, false), fakes.services());
        save(velquarine.mainWindow(), QStringLiteral("store-failure"));
    }
    {
        vq::MemoryRosterStoreOpener opener;
        vq::VelquarineApp velquarine(startup(opener, true), fakes.services());
        velquarine.mainWindow().show();
        // The failure screen appears only once startup has tried the catalogue; saving earlier
        // would draw the launch screen.
        vq::testing::waitUntil([&] { return velquarine.startup().screen() == vq::StartupScreen::catalogueFailure; });
        save(velquarine.mainWindow(), QStringLiteral("catalogue-failure"));
        // The same window, saved again at a narrower size.
        save(velquarine.mainWindow(), QStringLiteral("catalogue-failure-narrow"), {900, 640});
    }
    {
        vq::MemoryRosterStoreOpener opener({{"kael", 2, std::nullopt}, {"athel", 1, std::nullopt}});
        vq::VelquarineApp velquarine(startup(opener, false), fakes.services());
        // On failure, showsRootView has already saved the failure screen under this name and
        // printed why; the gallery stops here with 1.
        if (!vq::gallery::showsRootView(velquarine, saveScreen, QStringLiteral("root-build"))) return 1;
        save(velquarine.mainWindow(), QStringLiteral("root-build"));
        // The same window on another section, then the help window it opens.
        velquarine.mainWindow().rootView()->setSection(vq::RootSection::help);
        save(velquarine.mainWindow(), QStringLiteral("root-help"));
        velquarine.openHelp();
        save(*velquarine.helpWindow(), QStringLiteral("help-window"), {720, 740});
    }
    {
        vq::MemoryRosterStoreOpener opener;
        vq::VelquarineApp velquarine(startup(opener, false), fakes.services());
        if (!vq::gallery::showsRootView(velquarine, saveScreen, QStringLiteral("root-empty-roster"))) return 1;
        save(velquarine.mainWindow(), QStringLiteral("root-empty-roster"));
    }
    {
        // The shared pieces: a card with the phone link and its code, and the gold buttons.
        vq::ScrollPage page(true);
        // Widgets made with new are owned by the page once they are added to its layouts, and go
        // when the page leaves the block.
        auto* card = new vq::BrandCard(QStringLiteral("Take your roster to iPhone"), "iphone");
        auto* link = new vq::IPhoneAppLink("mac-account", true, fakes.services());
        link->downloadCode()->setExpanded(true);
        card->content()->addWidget(link);
        page.column()->addWidget(card);
        auto* buttons = new vq::BrandCard(QStringLiteral("Buttons"), "desktopcomputer");
        auto* enabled = new vq::RaisedGoldButton(QStringLiteral("Start reading RAID account"), "arrow.down.circle");
        enabled->setMaximumWidth(370);
        auto* disabled = new vq::RaisedGoldButton(QStringLiteral("Read now"), "arrow.clockwise");
        disabled->setMaximumWidth(280);
        disabled->setEnabled(false);
        auto* pressed = new vq::RaisedGoldButton(QStringLiteral("Sync from RAID"), "arrow.triangle.2.circlepath");
        pressed->setFixedWidth(180);
        // Drawn held down without a click, showing the pressed look.
        pressed->setDown(true);
        buttons->content()->addWidget(enabled);
        buttons->content()->addWidget(disabled);
        buttons->content()->addWidget(pressed);
        page.column()->addWidget(buttons);
        page.column()->addStretch(1);
        save(page, QStringLiteral("shared-pieces"), {820, 900});
    }
    // A false result counts as one failure.
    if (!vq::gallery::saveStatusAndUpdateScreens(saveScreen, fakes.services())) ++gFailures;
    vq::gallery::saveAccountScreens([](QWidget& widget, const QString& name, QSize size) { save(widget, name, size); },
                                    fakes.services());
    vq::gallery::saveChampionPieces([](QWidget& widget, const QString& name, QSize size) { save(widget, name, size); });
    vq::gallery::saveBuildScreens([](QWidget& widget, const QString& name, QSize size) { save(widget, name, size); },
                                  fakes.services());
    vq::gallery::saveFinderScreens(saveScreen, fakes.services());
    vq::gallery::saveRosterScreens(saveScreen, fakes.services());
    vq::gallery::saveTeamsScreens(saveScreen, fakes.services());
    vq::gallery::saveImportScreens(saveScreen, fakes.services());
    // Reported once for the whole run, after every page has been checked.
    if (const int clipped = vq::gallery::clippedLabelCount(); clipped > 0)
        std::fprintf(stderr, "gallery: %d labels are shorter than their text\n", clipped);
    return gFailures == 0 && vq::gallery::clippedLabelCount() == 0 ? 0 : 1;
}
