// One application per data folder, against the real program started as a second process (its
// window offscreen), as a user starts it again from the applications menu.
#include "core/application_instance.hpp"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <filesystem>

#include "common/application_folder.hpp"
#include "core/testing/core_testing.hpp"
#include "store/capture_importer.hpp"
#include "store/roster_store.hpp"
#include "store/testing/store_fixtures.hpp"
#include "testing/testing.hpp"

namespace vq {
namespace application_instance_test {

namespace fs = std::filesystem;
using Claim = ApplicationInstance::Claim;

// A home of its own for the program: its data folder is the one the test claims.
struct ProgramHome {
    raid::testing::TemporaryDirectory home;
    fs::path folder = raid::ensureApplicationFolder([this](const char* name) -> std::optional<std::string> {
        if (std::string_view(name) == "XDG_DATA_HOME") return (home / "data").string();
        return std::nullopt;
    });

    // Started with `arguments`; the caller waits for it.
    std::unique_ptr<QProcess> start() const {
        auto program = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", QString::fromStdString(home.path().string()));
        environment.insert("XDG_DATA_HOME", QString::fromStdString((home / "data").string()));
        environment.insert("XDG_CONFIG_HOME", QString::fromStdString((home / "config").string()));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        program->setProcessEnvironment(environment);
        program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program->start(QStringLiteral(VQ_APP), {});
        return program;
    }
};

bool finishes(QProcess& program) {
    return testing::waitUntil([&] { return program.state() == QProcess::NotRunning; }, 60000);
}

TEST(ApplicationInstance, ASecondStartOfTheProgramBringsTheFirstForwardAndEnds) {
    ProgramHome home;
    ApplicationInstance first(home.folder);
    ASSERT_EQ(first.claim(), Claim::first);
    int raised = 0;
    QObject::connect(&first, &ApplicationInstance::raiseRequested, [&] { ++raised; });

    const auto second = home.start();
    ASSERT_TRUE(finishes(*second));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(fs::exists(home.folder / "roster.store")) << "the second start opened nothing";
}

TEST(ApplicationInstance, TheProgramAnswersLaterStartsAndItsLockDiesWithIt) {
    ProgramHome home;
    const auto program = home.start();
    ASSERT_TRUE(testing::waitUntil([&] { return fs::exists(home.folder / kApplicationSocketName); }, 60000));
    ApplicationInstance later(home.folder);
    EXPECT_EQ(later.claim(std::chrono::seconds(30)), Claim::raisedRunning);
    // Its window is up with the store open; the command-line tool's import still goes through.
    const auto tool = RosterStore::openInFolder(home.folder);
    EXPECT_TRUE(importCapturedRoster(testing::capture("raid:a", "r1", 1754000000, {testing::capturedCopy("h1", "kael")}),
                                     *tool, testing::catalogueOf({"kael"}), false, 1754000100));

    program->kill();   // SIGKILL: the lock file and the socket stay behind
    ASSERT_TRUE(finishes(*program));
    ASSERT_TRUE(fs::exists(home.folder / kApplicationLockFileName));
    ApplicationInstance next(home.folder);
    EXPECT_EQ(next.claim(), Claim::first);
}

TEST(ApplicationInstance, AHolderThatCannotBeReachedIsStillRunning) {
    ProgramHome home;
    ApplicationInstance first(home.folder);
    ASSERT_EQ(first.claim(), Claim::first);
    fs::remove(home.folder / kApplicationSocketName);
    ApplicationInstance second(home.folder);
    EXPECT_EQ(second.claim(std::chrono::milliseconds(300)), Claim::running);
}

}  // namespace application_instance_test
}  // namespace vq
