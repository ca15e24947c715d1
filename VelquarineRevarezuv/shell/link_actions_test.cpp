// Every control that opens a link, on a desktop where no browser can be started: the user is
// told so and offered the link to copy, through the program's own desktop services.
#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTextDocumentFragment>

#include <gtest/gtest.h>

#include "shell/account_view.hpp"
#include "shell/help_view.hpp"
#include "shell/main_window.hpp"
#include "shell/sidebar_status_card.hpp"
#include "shell/startup.hpp"
#include "shell/update_views.hpp"
#include "testing/model_harness.hpp"
#include "testing/widget_testing.hpp"
#include "ui/desktop_services.hpp"
#include "ui/store_links.hpp"

namespace vq {
namespace link_actions_test {

// Nothing to open a link with: no program on the PATH and no BROWSER (the offscreen platform
// opens no link in any case; this holds on a display too).
struct WithoutABrowser {
    // An empty temporary folder stands in for PATH, so no program lookup finds anything; it is
    // removed when the struct is destroyed.
    QTemporaryDir emptyFolder;
    // Member initialisers run before the constructor body, so the original PATH and BROWSER are
    // saved before being changed.
    QByteArray path = qgetenv("PATH");
    QByteArray browser = qgetenv("BROWSER");

    WithoutABrowser() {
        qputenv("PATH", emptyFolder.path().toLocal8Bit());
        qunsetenv("BROWSER");
    }
    ~WithoutABrowser() {
        qputenv("PATH", path);
        // qgetenv gives a null array when the variable was unset, and then BROWSER stays unset
        // rather than being set to an empty value.
        if (!browser.isNull()) qputenv("BROWSER", browser);
    }
};

struct Services {
    DesktopUrlOpener urls;
    SystemClipboard clipboard;
    // The services hold pointers to the members, so a Services object must outlive every view
    // built from it.
    AppServices services() { return {.urls = &urls, .clipboard = &clipboard}; }
};

// A control by name: a button, or a menu item of a window.
void press(QWidget* root, const QString& name) {
    // A button is looked up first and clicked. Otherwise a QAction among the root's children is
    // triggered, and finding neither fails the test.
    if (auto* button = testing::find<QAbstractButton>(root, name)) return button->click();
    auto* action = root->findChild<QAction*>(name);
    ASSERT_NE(action, nullptr) << name.toStdString();
    action->trigger();
}

TEST(LinkActions, WithNoBrowserTheUserIsToldAndOfferedTheLinkToCopy) {
    Services real;
    testing::ModelHarness models;
    StartupController startup({});
    AppEnvironment sidebarEnv;
    sidebarEnv.services = real.services();
    const struct {
        const char* name;
        std::function<std::unique_ptr<QWidget>()> make;
        const char* control;
        std::string url;
    } cases[] = {
        {"sidebar: Get the iPhone app", [&] { return std::make_unique<SidebarStatusCard>(sidebarEnv, nullptr); },
         "sidebarIPhoneApp", appStoreURL("mac-sidebar")},
        {"Account & Sync: Get Velquarine for iPhone",
         [&] { return std::make_unique<AccountView>(*models.model, real.services(), nullptr); }, "getIPhoneApp",
         appStoreURL("mac-account")},
        {"Account & Sync: Install Plarium Play",
         [&] { return std::make_unique<AccountView>(*models.model, real.services(), nullptr); }, "installPlariumPlay",
         std::string(kPlariumPlayDownloadURL)},
        {"Help: Contact Velquarine support", [&] { return std::make_unique<HelpView>(real.services()); },
         "contactSupport", std::string(kSupportPageURL)},
        {"update notice: Download update",
         [&] { return std::make_unique<UpdateNotice>(MacUpdateRelease{"1.4.0", "212"}, real.services()); },
         "downloadMacUpdate", std::string(kDownloadPageURL)},
        {"Help menu: Velquarine Support",
         [&] { return std::make_unique<MainWindow>(startup, real.services(), [] {}); }, "helpMenuSupport",
         std::string(kSupportPageURL)},
    };
    // Each case builds a fresh screen, shows it, and seeds the clipboard with "before", so the
    // later check proves that Copy wrote the URL.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<QWidget> screen = c.make();
        screen->show();
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        {
            // The browser-less environment lasts only for the press; leaving the scope restores
            // PATH and BROWSER before the alert is examined.
            const WithoutABrowser noBrowser;
            press(screen.get(), QString::fromLatin1(c.control));
        }
        // The QPointer turns null once the alert is destroyed, which the last check waits for.
        const QPointer<QMessageBox> alert = screen->findChild<QMessageBox*>(QStringLiteral("linkNotOpenedAlert"));
        ASSERT_NE(alert, nullptr);
        EXPECT_TRUE(alert->isVisible());
        EXPECT_EQ(alert->text(), QStringLiteral("Couldn\u2019t open the link"));
        // The informative text is HTML; as plain text it must end with a newline followed by
        // exactly the case's URL.
        EXPECT_TRUE(QTextDocumentFragment::fromHtml(alert->informativeText())
                        .toPlainText()
                        .endsWith(QStringLiteral("\n") + QString::fromStdString(c.url)))
            << alert->informativeText().toStdString();
        testing::find<QAbstractButton>(alert, QStringLiteral("copyLink"))->click();
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), c.url);
        // Passes only if the alert object is deleted after Copy, not merely hidden.
        EXPECT_TRUE(testing::waitUntil([&] { return alert.isNull(); })) << "the alert closes with Copy";
    }
}

}  // namespace link_actions_test
}  // namespace vq
