/*
 * Builds the "Reading the tiles" sheet that explains champion tiles. It has one list section each
 * for artwork themes, affinities, rarities and roles, followed by a version footer. Each entry is
 * a picture beside its name, made by legendPictureRow and named "legend-<kind>-<raw value>", so
 * any row can be found by kind and value. Pictures come from the TileImages tables passed in, from
 * AffinityBadge, from RaritySwatch painting or from symbolPixmap.
 */
#include "champions/tile_legend.hpp"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include "catalogue/champion_artwork.hpp"
#include "champions/champion_tile.hpp"
#include "champions/champion_vocabulary.hpp"
#include "ui/app_version.hpp"
#include "ui/brand_panels.hpp"
#include "ui/icons.hpp"

namespace vq {

namespace {

QString legendText(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// A picture on the leading side and its text, 12 apart, vertically centred.
QWidget* legendPictureRow(QWidget* picture, const QString& text, const QString& objectName) {
    // The picture keeps its own size (stretch 0) and the text takes the rest (stretch 1). The zero
    // margins leave the row's spacing to its section.
    auto* row = new QWidget;
    row->setObjectName(objectName);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(picture, 0, Qt::AlignVCenter);
    auto* label = makeText(text, style::TextStyle::body);
    label->setObjectName(QStringLiteral("legendRowText"));
    layout->addWidget(label, 1, Qt::AlignVCenter);
    return row;
}

QLabel* legendPicture(const QPixmap& pixmap, int side) {
    auto* picture = new QLabel;
    picture->setFixedSize(side, side);
    picture->setAlignment(Qt::AlignCenter);
    picture->setPixmap(pixmap);
    // The accessible name is cleared because the text beside the picture already names the entry.
    picture->setAccessibleName(QString());
    return picture;
}

// A rounded square of side 28 (radius 6) filled with the gradient of a rarity's frame colour.
class RaritySwatch : public QWidget {
public:
    explicit RaritySwatch(raid::Rarity rarity) : rarity_(rarity) { setFixedSize(28, 28); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor color = frameColor(rarity_);
        // The gradient runs from top to bottom, starting 18% lighter than the frame colour and
        // ending at the colour itself.
        QLinearGradient gradient(0, 0, 0, height());
        gradient.setColorAt(0, color.lighter(118));
        gradient.setColorAt(1, color);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 6, 6);
        painter.fillPath(path, gradient);
    }

private:
    raid::Rarity rarity_;
};

}  // namespace

// Joins the two strings as "<version> (Build <build>)", reading each as UTF-8.
QString versionAndBuildText(const std::string& version, const std::string& build) {
    return QString::fromStdString(version) + QStringLiteral(" (Build ") + QString::fromStdString(build) +
           QStringLiteral(")");
}

// Passes appVersion() and appBuild() on to the constructor that takes the version and build as
// arguments.
TileLegendView::TileLegendView(QWidget* parent, const TileImages& images)
    : TileLegendView(parent, images, appVersion(), appBuild()) {}

TileLegendView::TileLegendView(QWidget* parent, const TileImages& images, const std::string& version,
                               const std::string& build)
    : ListSheet(parent, QStringLiteral("Reading the tiles"), ToolbarPlacement::confirmationAction) {
    setObjectName(QStringLiteral("tileLegendView"));
    // Read once at construction time. Artwork is requested at 32 times this ratio in device
    // pixels, then tagged with the ratio so it lays out at 32 logical pixels.
    const qreal ratio = devicePixelRatioF();

    ListSection* artwork = addSection(QStringLiteral("Artwork shows one kit ability"),
                                      QStringLiteral("Open a champion\u2019s profile to see the skill behind the illustration."));
    artwork->setObjectName(QStringLiteral("legendArtwork"));
    for (const auto theme : raid::kAllChampionArtworkThemes) {
        const QPixmap image = images.artworkPixmap(raid::rawValue(theme), qRound(32 * ratio));
        if (image.isNull()) continue;   // a theme without its image has no row
        QPixmap shown = image;
        shown.setDevicePixelRatio(ratio);
        artwork->addRow(legendPictureRow(legendPicture(shown, 32), legendText(raid::title(theme)),
                                  QStringLiteral("legend-artwork-") + legendText(raid::rawValue(theme))));
    }

    ListSection* affinity = addSection(QStringLiteral("Corner symbol shows affinity"));
    affinity->setObjectName(QStringLiteral("legendAffinity"));
    // Every affinity gets a row whether or not its emblem image loaded. Each badge is 28 in size
    // and draws from the same tables.
    for (const auto value : raid::kAllAffinities)
        affinity->addRow(legendPictureRow(new AffinityBadge(value, 28, nullptr, images), legendText(displayName(value)),
                                   QStringLiteral("legend-affinity-") + legendText(raid::rawValue(value))));

    ListSection* rarity = addSection(QStringLiteral("Border color shows rarity"));
    rarity->setObjectName(QStringLiteral("legendRarity"));
    // Every rarity gets a row, drawn by RaritySwatch rather than taken from an image.
    for (const auto value : raid::kAllRarities)
        rarity->addRow(legendPictureRow(new RaritySwatch(value), legendText(displayName(value)),
                                 QStringLiteral("legend-rarity-") + legendText(raid::rawValue(value))));

    ListSection* roles = addSection(QStringLiteral("Role symbols on tiles with initials"));
    roles->setObjectName(QStringLiteral("legendRoles"));
    // Each role symbol is drawn at 22 inside a 28 square, in the primary text colour at the
    // widget's pixel ratio.
    for (const auto role : raid::kAllRoles)
        roles->addRow(legendPictureRow(legendPicture(symbolPixmap(tileSymbolName(role), 22, style::primaryText(), ratio), 28),
                                legendText(displayName(role)), QStringLiteral("legend-role-") + legendText(raid::rawValue(role))));

    // An untitled last section holds a single row: the "Version" label, with the version and build
    // pushed to the trailing edge by the stretch.
    ListSection* about = addSection();
    about->setObjectName(QStringLiteral("legendVersion"));
    auto* versionRow = new QWidget;
    versionRow->setObjectName(QStringLiteral("legendVersionRow"));
    auto* layout = new QHBoxLayout(versionRow);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(makeText(QStringLiteral("Version"), style::TextStyle::footnote));
    layout->addStretch(1);
    const QString versionText = versionAndBuildText(version, build);
    auto* value = makeText(versionText, style::TextStyle::footnote, style::secondaryText());
    value->setObjectName(QStringLiteral("legendVersionText"));
    layout->addWidget(value);
    // The row's accessible name carries both parts, so the row reads as one item.
    versionRow->setAccessibleName(QStringLiteral("App version ") + versionText);
    about->addRow(versionRow);
}

}  // namespace vq
