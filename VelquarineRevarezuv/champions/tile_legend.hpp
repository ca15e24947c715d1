// "Reading the tiles": how to read a champion tile (artwork, corner badge, border colour, role
// symbol), drawn from the tile's own tables so it always matches, and the application's
// version and build. Opened from the roster browser's toolbar ("Tile legend", "info.circle").
#pragma once

#include <string>

#include "champions/list_sheet.hpp"
#include "champions/tile_images.hpp"

namespace vq {

// "1.4.2 (Build 310)".
QString versionAndBuildText(const std::string& version, const std::string& build);

class TileLegendView : public ListSheet {
    Q_OBJECT
public:
    // The version and build default to the installed application's.
    explicit TileLegendView(QWidget* parent, const TileImages& images = TileImages::shared());
    TileLegendView(QWidget* parent, const TileImages& images, const std::string& version, const std::string& build);
};

}  // namespace vq
