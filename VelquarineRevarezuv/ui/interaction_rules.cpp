/*
 * Installs the application-wide interaction rules in one call, each set up by its own function on
 * the same application object.
 */
#include "ui/interaction_rules.hpp"

#include "ui/focus_return.hpp"
#include "ui/menu_keys.hpp"
#include "ui/page_keys.hpp"
#include "ui/press_guard.hpp"
#include "ui/sheet_activation.hpp"
#include "ui/wheel_scrolls_page.hpp"

namespace vq {

void installInteractionRules(QApplication& app) {
    letTheWheelScrollPages(app);
    returnFocusToOpeners(app);
    keepKeysInPages(app);
    openMenusFromKeys(app);
    actOnlyWhereThePressAimed(app);
    keepSheetsActive(app);
}

}  // namespace vq
