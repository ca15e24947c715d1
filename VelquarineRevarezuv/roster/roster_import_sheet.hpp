// Where the roster's "Import roster screenshots" leads: the screenshot import sheet. Until the
// import screens are in, a stand-in sheet says the import is coming; the import's own sheet
// replaces it here.
#pragma once

#include "ui/app_environment.hpp"

class QDialog;
class QWidget;

namespace vq {

// Opens the import as a sheet over `parent` (window-modal, not blocking) and returns it; it
// deletes itself when closed. The caller learns of its end through QDialog::finished.
QDialog* openRosterImportSheet(QWidget* parent, const AppEnvironment& env);

}  // namespace vq
