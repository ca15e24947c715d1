// The thread pool that runs the program's long work: recommendation runs, the catalogue load,
// screenshot reads and scans, swap searches. Hand it to QtConcurrent::run as its first argument.
#pragma once

class QThreadPool;

namespace vq {

// Made on first use and kept until the application object goes, which first drops the work
// not yet started and waits for the work in hand (work that can stop is asked to by its owner
// before that). Never Qt's global pool: Qt's raster painting splits large fills over that one
// and waits for them on the GUI thread, so a long task there would hold up the window.
QThreadPool& workPool();

}  // namespace vq
