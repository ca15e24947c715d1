#include "roster/roster_import_sheet.hpp"

#include "import/roster_import_view.hpp"

namespace vq {

QDialog* openRosterImportSheet(QWidget* parent, const AppEnvironment& env) { return openRosterImport(parent, env); }

}  // namespace vq
