#include "ui/save_file_name.hpp"

#include <QRegularExpression>

namespace vq {

QString filterExtension(const QString& filter) {
    static const QRegularExpression pattern(QStringLiteral(R"(\*\.([^\s;()*]+))"));
    return pattern.match(filter).captured(1);
}

QString withFilterExtension(const QString& chosen, const QString& filter) {
    const QString extension = filterExtension(filter);
    if (extension.isEmpty() || chosen.isEmpty() || chosen.endsWith(QLatin1Char('/'))) return chosen;
    const QString name = chosen.mid(chosen.lastIndexOf(QLatin1Char('/')) + 1);
    // A leading dot marks a hidden file, not an extension; a trailing one asks for none yet.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot > 0 && dot < name.size() - 1) return chosen;
    if (dot == name.size() - 1 && dot > 0) return chosen + extension;
    return chosen + QLatin1Char('.') + extension;
}

}  // namespace vq
