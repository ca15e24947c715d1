// Fakes of the environment's desktop services: they record what screens ask of them.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QPointer>
#include <QTemporaryDir>

#include "ui/app_environment.hpp"
#include "ui/user_defaults.hpp"

namespace vq::testing {

// Records every URL in `opened` and answers with `accepts`.
class FakeUrlOpener : public UrlOpener {
public:
    bool open(const QUrl& url) override {
        opened.push_back(url);
        return accepts;
    }
    // Answers at once, or with `answersLater` only when the test calls answer().
    void openThen(const QUrl& url, QObject* context, std::function<void(bool)> done) override {
        opened.push_back(url);
        if (!answersLater) return done(accepts);
        // Held through QPointer: a callback whose context object is destroyed before answer() is
        // dropped, not called.
        pending.push_back([context = QPointer<QObject>(context), done = std::move(done)](bool accepted) {
            if (context) done(accepted);
        });
    }
    void answer(bool accepted) {
        // The queue is moved out first, so callbacks that call openThen again queue for the next
        // answer() instead of running in this loop.
        auto waiting = std::move(pending);
        pending.clear();
        for (auto& done : waiting) done(accepted);
    }
    bool accepts = true;   // false: as if no program handled the link
    bool answersLater = false;
    std::vector<QUrl> opened;
    std::vector<std::function<void(bool)>> pending;
};

class FakeClipboard : public Clipboard {
public:
    void setText(const QString& value) override { texts.push_back(value); }
    void setImage(const QImage& value) override { images.push_back(value); }
    std::vector<QString> texts;
    std::vector<QImage> images;
};

class FakeFileDialogs : public FileDialogs {
public:
    // Each call ignores its arguments and returns the preset answer; nothing is consumed, so it
    // repeats until a test changes it.
    std::optional<QString> openFile(QWidget*, const QString&, const QString&) override { return nextFile; }
    std::optional<QString> saveFile(QWidget*, const QString&, const QString&, const QString&) override { return nextFile; }
    std::vector<QString> openFiles(QWidget*, const QString&, const QString&) override { return nextFiles; }
    std::optional<QString> nextFile;
    std::vector<QString> nextFiles;
};

class FakeClock : public Clock {
public:
    std::chrono::system_clock::time_point now() const override { return current; }
    // A fixed instant, so anything depending on the time is the same on every run; it moves only
    // when a test sets it.
    std::chrono::system_clock::time_point current = std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000));
};

class FakeReviewRequester : public ReviewRequester {
public:
    // Only counts requests.
    void requestReview() override { ++requests; }
    int requests = 0;
};

// User defaults in a settings file of their own, in a folder removed with them.
std::unique_ptr<UserDefaults> privateUserDefaults(const QTemporaryDir& folder);

struct FakeServices {
    FakeUrlOpener urls;
    FakeClipboard clipboard;
    FakeFileDialogs files;
    FakeClock clock;
    // Declared before `defaults`, so the folder exists when they are made and is removed only
    // after they are destroyed.
    QTemporaryDir settingsFolder;
    std::unique_ptr<UserDefaults> defaults = privateUserDefaults(settingsFolder);
    FakeReviewRequester review;

    // The pointers reach into this object, so it must outlive the returned services.
    AppServices services() { return {&urls, &clipboard, &files, &clock, defaults.get(), &review}; }
};

}  // namespace vq::testing
