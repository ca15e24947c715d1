#include "gallery/gallery_startup.hpp"

#include <cstdio>

#include "shell/main_window.hpp"
#include "shell/velquarine_app.hpp"
#include "testing/widget_testing.hpp"

namespace vq::gallery {

bool showsRootView(VelquarineApp& app, const SaveScreen& save, const QString& name, QSize size) {
    app.mainWindow().show();
    testing::waitUntil([&] { return app.startup().screen() != StartupScreen::launch; });
    if (app.startup().screen() == StartupScreen::ready && app.mainWindow().rootView() != nullptr) return true;
    const StartupState& state = app.startup().state();
    const std::string why = state.storageError ? *state.storageError
                            : state.loadError  ? *state.loadError
                                               : std::string("the window was still starting");
    std::fprintf(stderr, "gallery: %s shows a failure screen in place of the root view:\n%s\n", qPrintable(name),
                 why.c_str());
    save(app.mainWindow(), name, size);
    return false;
}

}  // namespace vq::gallery
