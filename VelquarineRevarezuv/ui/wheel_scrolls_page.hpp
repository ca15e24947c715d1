// One rule for every control that holds a choice (drop-down pickers, spin boxes, date and time
// fields, sliders): the wheel over it scrolls the page it sits in and never changes its value,
// which only a click, or keys while it has focus, does.
#pragma once

class QApplication;

namespace vq {

// Installs the rule on every widget of the application, those made later included.
void letTheWheelScrollPages(QApplication& app);

}  // namespace vq
