// What the windows show, written for the real-window smoke test when VELQUARINE_UI_TRACE names
// a file: a line when a window is shown or hidden, one when a widget shown as a window of its
// own is then put inside another ("window-stray NAME": it flashed at the screen's corner), and, on SIGUSR1, a snapshot of every window
// and every named widget in view with its place in its window (after a window's line, "focus
// WINDOW NAME [inside]": its focused control, or the named widget holding it; a text field's text too,
// percent-encoded, on a "text" line of its own), ending "snapshot N end". The
// test finds what to click there, and a snapshot that never comes means the window hangs.
#pragma once

namespace vq {

// Starts the trace when the environment names a file; false (and nothing done) otherwise.
bool installUiTraceFromEnvironment();

}  // namespace vq
