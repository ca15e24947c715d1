// Where the roster's "Import roster screenshots" leads: the screenshot import sheet.
#pragma once

#include "ui/app_environment.hpp"

class QDialog;
class QWidget;

namespace vq {

// Opens the import as a sheet over `parent` (window-modal, not blocking) and returns it; it
// deletes itself when closed, applied or not. The caller learns of its end through
// QDialog::finished.
QDialog* openRosterImportSheet(QWidget* parent, const AppEnvironment& env);

}  // namespace vq
