#include "roster/roster_import_sheet.hpp"

#include "champions/list_sheet.hpp"
#include "ui/brand_panels.hpp"
#include "ui/styles.hpp"

namespace vq {

// Builds a ListSheet with a confirmation-action toolbar and one section whose only row is a gold
// tinted label saying screenshot import is coming soon. The sheet is opened window-modal with
// open(), so this returns at once, and it deletes itself when closed.
QDialog* openRosterImportSheet(QWidget* parent, const AppEnvironment& env) {
    (void)env;   // the import's own sheet reads the store and the catalogue from it
    auto* sheet = new ListSheet(parent, QStringLiteral("Import roster screenshots"), ToolbarPlacement::confirmationAction);
    sheet->setObjectName(QStringLiteral("rosterImportView"));
    ListSection* coming = sheet->addSection();
    auto* text = new TintedLabel("photo.badge.plus",
                                 QStringLiteral("Importing your roster from in-game screenshots is coming soon. Until "
                                                "then, sync from RAID above or search for champions by name."),
                                 style::accentGold(), style::font(style::TextStyle::body));
    text->setObjectName(QStringLiteral("rosterImportComing"));
    coming->addRow(text);
    // Without this, each call would leave a closed sheet alive under `parent` until the parent
    // itself goes.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->open();
    return sheet;
}

}  // namespace vq
