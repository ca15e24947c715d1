/*
 * Runs a table of chosen names and filters through withFilterExtension and compares each result
 * with the expected saved name.
 */
#include "ui/save_file_name.hpp"

#include <gtest/gtest.h>

namespace vq {
namespace save_file_name_test {

TEST(SaveFileName, AddsTheFiltersExtensionOnlyToANameWithoutOne) {
    const QString json = QStringLiteral("JSON (*.json)");
    const QString png = QStringLiteral("PNG image (*.png)");
    const struct {
        const char* chosen;
        QString filter;
        const char* saved;
    } cases[] = {
        {"/home/p/velquarine-battle-record", json, "/home/p/velquarine-battle-record.json"},
        {"/home/p/Velquarine Team", png, "/home/p/Velquarine Team.png"},
        {"/home/p/record.json", json, "/home/p/record.json"},
        {"/home/p/Team.PNG", png, "/home/p/Team.PNG"},
        {"/home/p/record.txt", json, "/home/p/record.txt"},   // the player's own extension stays
        {"/home/p/record.", json, "/home/p/record.json"},
        {"/home/p/.hidden", json, "/home/p/.hidden.json"},     // a leading dot is no extension
        {"/home/p.d/record", json, "/home/p.d/record.json"},   // a dot in a folder's name is not the file's
        {"record", json, "record.json"},
        {"/home/p/record", QStringLiteral("All files (*)"), "/home/p/record"},
        {"/home/p/shot", QStringLiteral("Images (*.png *.jpg)"), "/home/p/shot.png"},
        {"", json, ""},
    };
    // Trailing dot case: in "record." the dot is the name's last character, so only "json" is
    // appended, giving "record.json" with one dot.
    for (const auto& c : cases) {
        // Each failure is labelled with the chosen name it came from.
        SCOPED_TRACE(c.chosen);
        EXPECT_EQ(withFilterExtension(QString::fromUtf8(c.chosen), c.filter), QString::fromUtf8(c.saved));
    }
}

}  // namespace save_file_name_test
}  // namespace vq
