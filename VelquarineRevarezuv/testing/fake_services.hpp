// Fakes of the environment's desktop services: they record what screens ask of them.
#pragma once

#include <vector>

#include "ui/app_environment.hpp"

namespace vq::testing {

class FakeUrlOpener : public UrlOpener {
public:
    bool open(const QUrl& url) override {
        opened.push_back(url);
        return accepts;
    }
    bool accepts = true;   // false: as if no program handled the link
    std::vector<QUrl> opened;
};

class FakeClipboard : public Clipboard {
public:
    void setText(const QString& value) override { texts.push_back(value); }
    std::vector<QString> texts;
};

class FakeFileDialogs : public FileDialogs {
public:
    std::optional<QString> openFile(QWidget*, const QString&, const QString&) override { return nextFile; }
    std::optional<QString> saveFile(QWidget*, const QString&, const QString&, const QString&) override { return nextFile; }
    std::optional<QString> nextFile;
};

class FakeClock : public Clock {
public:
    std::chrono::system_clock::time_point now() const override { return current; }
    std::chrono::system_clock::time_point current = std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000));
};

struct FakeServices {
    FakeUrlOpener urls;
    FakeClipboard clipboard;
    FakeFileDialogs files;
    FakeClock clock;

    AppServices services() { return {&urls, &clipboard, &files, &clock}; }
};

}  // namespace vq::testing
