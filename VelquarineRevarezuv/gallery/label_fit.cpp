#include "gallery/label_fit.hpp"

#include <cstdio>

#include <QLabel>

namespace vq::gallery {

namespace {

int gClippedLabels = 0;

// Where the label sits, for a reader who has only the sentence: its own name or the nearest
// named ancestor's.
QString labelPlace(const QLabel& label) {
    for (const QObject* at = &label; at != nullptr; at = at->parent())
        if (!at->objectName().isEmpty() && !at->objectName().startsWith(QLatin1String("qt_")))
            return at == &label ? at->objectName() : QStringLiteral("in ") + at->objectName();
    return QStringLiteral("unnamed");
}

}  // namespace

QStringList clippedLabels(const QWidget& page) {
    QList<const QLabel*> labels;
    if (const auto* own = qobject_cast<const QLabel*>(&page)) labels.push_back(own);
    for (const QLabel* label : page.findChildren<QLabel*>()) labels.push_back(label);
    QStringList faults;
    for (const QLabel* label : labels) {
        if (!label->isVisible() || label->text().isEmpty() || label->width() <= 0) continue;
        // The label's own measure of its text at this width (margins, indent, word wrap and
        // rich text included), asked of QLabel itself so that no remembered height stands in.
        const int needed = label->QLabel::heightForWidth(label->width());
        if (needed <= label->height()) continue;
        QString text = label->text().simplified();
        if (text.size() > 60) text = text.left(57) + QStringLiteral("...");
        faults.push_back(QStringLiteral("label %1 \"%2\" is %3 high at width %4; its text needs %5")
                             .arg(labelPlace(*label), text)
                             .arg(label->height())
                             .arg(label->width())
                             .arg(needed));
    }
    return faults;
}

bool labelsFit(const QWidget& page, const QString& name) {
    const QStringList faults = clippedLabels(page);
    for (const QString& fault : faults) std::fprintf(stderr, "gallery: %s: %s\n", qPrintable(name), qPrintable(fault));
    gClippedLabels += int(faults.size());
    return faults.isEmpty();
}

int clippedLabelCount() { return gClippedLabels; }

}  // namespace vq::gallery
