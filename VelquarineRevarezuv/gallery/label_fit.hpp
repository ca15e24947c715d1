// The gallery's look-over of each page before it is saved: a label given less height than its
// text needs at its width has the bottom of its last line cut off (descenders first), which is
// easy to miss on a picture and sits in every screenshot taken from it.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace vq::gallery {

// One sentence per visible text label under `page` (itself included) that is shorter than
// its text at its width: which label, what it says, the height it has and the height it needs.
QStringList clippedLabels(const QWidget& page);

// Says on standard error which labels of the page `name` are cut, and counts them for
// clippedLabelCount(); true when none is.
bool labelsFit(const QWidget& page, const QString& name);
// The cut labels labelsFit has found on every page so far.
int clippedLabelCount();

}  // namespace vq::gallery
