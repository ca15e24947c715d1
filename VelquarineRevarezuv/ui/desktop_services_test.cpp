#include "ui/desktop_services.hpp"

#include <QObject>

#include <fstream>
#include <optional>

#include <gtest/gtest.h>

#include "testing/testing.hpp"
#include "testing/widget_testing.hpp"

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

}  // namespace desktop_services_test
}  // namespace vq
