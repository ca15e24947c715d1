// The name a save dialog hands back: a file named without an extension gets the one its
// filter offers, as the player expects of a document they save.
#pragma once

#include <QString>

namespace vq {

// The first extension the Qt filter offers ("PNG image (*.png)" gives "png"), or empty.
QString filterExtension(const QString& filter);

// `chosen` with "." and the filter's extension added when its file name has no extension
// ("Team" becomes "Team.png"); a name with an extension of its own is kept as the player
// wrote it, and so is every name when the filter offers none.
QString withFilterExtension(const QString& chosen, const QString& filter);

}  // namespace vq
