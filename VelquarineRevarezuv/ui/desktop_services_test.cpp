#include "ui/desktop_services.hpp"

#include <QMessageBox>
#include <QObject>
#include <QPushButton>
#include <QWidget>

#include <fstream>
#include <optional>

#include <gtest/gtest.h>

#include "testing/fake_services.hpp"
#include "testing/testing.hpp"
#include "testing/widget_testing.hpp"
#include "ui/open_link.hpp"

namespace vq {
namespace desktop_services_test {

// An xdg-mime that answers only once the test lets it, and then names no mail program.
struct SlowXdgMime {
    raid::testing::TemporaryDirectory bin{"vq-xdg-mime"};
    QByteArray path = qgetenv("PATH");

    SlowXdgMime() {
        const auto script = bin / "xdg-mime";
        std::ofstream(script) << "#!/bin/sh\nwhile [ ! -e '" << (bin / "answer").string() << "' ]; do sleep 0.05; done\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        qputenv("PATH", QByteArray::fromStdString(bin.path().string()) + ':' + path);
    }
    ~SlowXdgMime() { qputenv("PATH", path); }
    void answer() const { std::ofstream(bin / "answer") << ""; }
};

TEST(DesktopUrlOpener, AsksForAMailProgramWithoutHoldingTheWindow) {
    const SlowXdgMime xdgMime;
    DesktopUrlOpener opener;
    QObject caller;
    std::optional<bool> accepted;
    opener.openThen(QUrl(QStringLiteral("mailto:support@brimwellpath.com")), &caller, [&](bool a) { accepted = a; });
    EXPECT_FALSE(accepted) << "answered before xdg-mime did: the window waited for it";

    xdgMime.answer();
    ASSERT_TRUE(testing::waitUntil([&] { return accepted.has_value(); }, std::chrono::seconds(20)));
    EXPECT_FALSE(*accepted) << "no mail program registered";
}

TEST(DesktopUrlOpener, AnswersNobodyOnceTheCallerIsGone) {
    const SlowXdgMime xdgMime;
    DesktopUrlOpener opener;
    bool answered = false;
    {
        QObject caller;
        opener.openThen(QUrl(QStringLiteral("mailto:support@brimwellpath.com")), &caller, [&](bool) { answered = true; });
    }
    xdgMime.answer();
    testing::waitUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_FALSE(answered);
}

// An xdg-open on PATH run by `interpreter` that notes the link it is given and then, once the
// test lets it, runs `ending` (`exit 3` is xdg-open's "no method available").
struct FakeXdgOpen {
    raid::testing::TemporaryDirectory bin{"vq-xdg-open"};
    QByteArray path = qgetenv("PATH");

    FakeXdgOpen(const char* interpreter, const char* ending) {
        const auto script = bin / "xdg-open";
        // The link is written aside and renamed, so that the test never reads a file the shell
        // has made but not yet filled.
        std::ofstream(script) << "#!" << interpreter << "\nprintf '%s' \"$1\" > '" << (bin / "link.part").string()
                              << "' && mv '" << (bin / "link.part").string() << "' '" << (bin / "link").string()
                              << "'\nwhile [ ! -e '" << (bin / "answer").string() << "' ]; do sleep 0.05; done\n"
                              << ending << "\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        qputenv("PATH", QByteArray::fromStdString(bin.path().string()) + ':' + path);
    }
    ~FakeXdgOpen() { qputenv("PATH", path); }
    std::optional<std::string> link() const {
        std::ifstream file(bin / "link");
        if (!file) return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
    void answer() const { std::ofstream(bin / "answer") << ""; }
};

const QUrl kLink(QStringLiteral("https://brimwellpath.com/velquarine?from=linux-help"));

// The opener is judged by how it ends, in the background: until then nobody is told.
TEST(DesktopUrlOpener, ALinkCountsAsOpenedOnlyWhenTheOpenerEndsWell) {
    const struct {
        const char* name;
        const char* interpreter;
        const char* ending;
        bool opened;
    } cases[] = {
        {"ends with status 0", "/bin/sh", "exit 0", true},
        {"no method available", "/bin/sh", "exit 3", false},
        {"killed", "/bin/sh", "kill -KILL $$", false},
        {"cannot start: its interpreter is missing", "/no/such/shell", "exit 0", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FakeXdgOpen xdgOpen(c.interpreter, c.ending);
        const bool starts = std::filesystem::exists(c.interpreter);
        DesktopUrlOpener opener;
        QObject caller;
        std::optional<bool> accepted;
        opener.openThen(kLink, &caller, [&](bool a) { accepted = a; });
        if (starts) {
            EXPECT_FALSE(accepted) << "answered at once: the window waited for the opener, or guessed";
            ASSERT_TRUE(testing::waitUntil([&] { return xdgOpen.link().has_value(); }, std::chrono::seconds(20)));
            EXPECT_EQ(xdgOpen.link(), kLink.toString().toStdString());
            testing::waitUntil([] { return false; }, std::chrono::milliseconds(100));
            EXPECT_FALSE(accepted) << "answered before the opener ended";
            xdgOpen.answer();
        }
        ASSERT_TRUE(testing::waitUntil([&] { return accepted.has_value(); }, std::chrono::seconds(20)));
        EXPECT_EQ(*accepted, c.opened);
    }
}

// A desktop with xdg-open but no browser behind it: the window's own way of opening a link shows
// the same alert as for no opener at all.
TEST(DesktopUrlOpener, AnOpenerThatFailsBringsTheLinkAlert) {
    const FakeXdgOpen xdgOpen("/bin/sh", "exit 3");
    DesktopUrlOpener opener;
    testing::FakeServices fakes;
    AppServices services = fakes.services();
    services.urls = &opener;
    QWidget window;
    window.resize(600, 400);
    window.show();
    openLink(kLink, services, &window);
    const auto alert = [&] { return window.findChild<QMessageBox*>(QStringLiteral("linkNotOpenedAlert")); };
    ASSERT_TRUE(testing::waitUntil([&] { return xdgOpen.link().has_value(); }, std::chrono::seconds(20)));
    EXPECT_EQ(alert(), nullptr) << "shown before the opener ended";
    xdgOpen.answer();
    ASSERT_TRUE(testing::waitUntil([&] { return alert() != nullptr; }, std::chrono::seconds(20)));
    testing::find<QPushButton>(alert(), QStringLiteral("copyLink"))->click();
    ASSERT_EQ(fakes.clipboard.texts.size(), 1u);
    EXPECT_EQ(fakes.clipboard.texts[0], kLink.toString());
}

}  // namespace desktop_services_test
}  // namespace vq
