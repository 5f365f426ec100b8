/*
 * Shows a network of unit files as a map in a QGraphicsScene, with the plan check's findings
 * listed beside it. showNetwork reads the paths, runs CheckPlan and BuildNetworkMap, and then
 * draws. draw makes one rectangle per map node and a curve plus an arrow-head item per route, each
 * tagged with its kind and index as item data; listFindings fills the list, whose rows carry
 * finding indices. highlight recolours items through nodeItems_ and routeItems_, which are indexed
 * like map_.nodes and map_.routes, so both lists must be rebuilt whenever the map is.
 * Double-clicks reach unitActivated through the viewport's event filter, and both exports draw
 * from the same map and selection.
 */
#include "networkwindow.h"
#include "ui_networkwindow.h"

#include "files/safefile.h"
#include "network/mapsvg.h"
#include "ui/dialogs.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGraphicsPathItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QSet>
#include <QShowEvent>

#include <algorithm>
#include <cmath>

using namespace knet7;

namespace {

// The title and filter handed to the open-files dialog; the filter lists both case spellings of
// the .rmn extension.
FileKind networkFiles() {
    return {NetworkWindow::tr("Open network: units"),
            NetworkWindow::tr("Configurations and profiles (*.rmn *.RMN *.yaml *.yml);;All "
                              "files (*)")};
}
QString exportTitle() {
    return NetworkWindow::tr("Export network map");
}

QColor colour(const char* c) {
    return QColor(QString::fromLatin1(c));
}

// Pixel sizes keep the text in the same units as the map's geometry, whatever the screen's
// resolution.
QFont mapFont(bool bold, int pixels) {
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// Text items are children of their node or band item, so they share its position and z-order, and
// eventFilter can climb from a clicked text up to its box.
QGraphicsSimpleTextItem* addText(QGraphicsItem* parent, const QString& text, QPointF baseline,
                                 const QColor& c, bool bold, int pixels = 12) {
    auto* t = new QGraphicsSimpleTextItem(text, parent);
    t->setFont(mapFont(bold, pixels));
    t->setBrush(c);
    // The SVG places text by its baseline; the scene by the top of the text.
    t->setPos(baseline - QPointF(0, QFontMetricsF(t->font()).ascent()));
    return t;
}

// The arrow head at the end of a hop, pointing from the control point to the end.
QPainterPath arrowHead(const MapRoute::Segment& s) {
    const QPointF d = s.end - s.control;
    const double length = std::hypot(d.x(), d.y());
    QPainterPath head;
    // When the control point coincides with the end there is no direction to point in, so an empty
    // path is returned instead of dividing by zero.
    if (length == 0)
        return head;
    // u is the unit direction into the end and n its perpendicular. For a hop arriving straight
    // down, u = (0, 1) and n = (-1, 0), so the tip is at the end and the base corners are at end +
    // (-4, -10) and end + (4, -10).
    const QPointF u = d / length, n(-u.y(), u.x());
    head.moveTo(s.end);
    head.lineTo(s.end - u * 10 + n * 4);
    head.lineTo(s.end - u * 10 - n * 4);
    head.closeSubpath();
    return head;
}

// "1 unit", "3 units": `one` and `many` are marked for translation where they are given.
QString counted(qsizetype n, const char* one, const char* many) {
    // The singular text is used only when n is exactly 1, so zero takes the plural: "0 errors".
    return QCoreApplication::translate("NetworkWindow", n == 1 ? one : many).arg(n);
}

} // namespace

// The event filter sits on the viewport, not on the view, because that is where mouse
// double-clicks on the map arrive. The export buttons stay disabled until a network with at least
// one node is shown.
NetworkWindow::NetworkWindow(Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::NetworkWindow>()), dialogs_(dialogs),
      scene_(new QGraphicsScene(this)) {
    ui->setupUi(this);
    ui->NetMap->setScene(scene_);
    ui->NetMap->viewport()->installEventFilter(this);
    ui->NetSplitter->setSizes({760, 320});
    connect(ui->NetOpenFolder, &QPushButton::clicked, this, &NetworkWindow::chooseFolder);
    connect(ui->NetOpenFiles, &QPushButton::clicked, this, &NetworkWindow::chooseFiles);
    connect(ui->NetExportSvg, &QPushButton::clicked, this, &NetworkWindow::exportSvg);
    connect(ui->NetExportPng, &QPushButton::clicked, this, &NetworkWindow::exportPng);
    connect(ui->NetButtons, &QDialogButtonBox::rejected, this, &QDialog::close);
    connect(ui->NetFindings, &QListWidget::itemSelectionChanged, this, &NetworkWindow::highlight);
    ui->NetFindings->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ui->NetExportSvg->setEnabled(false);
    ui->NetExportPng->setEnabled(false);
}

NetworkWindow::~NetworkWindow() = default;

// An empty name means the dialog was cancelled. The folder is passed as the only path, which is
// also what lets shortened strip it from finding texts.
bool NetworkWindow::chooseFolder() {
    const QString folder = dialogs_.folderName(this, QString(), tr("Open network"));
    if (folder.isEmpty())
        return false;
    showNetwork({folder});
    return true;
}

bool NetworkWindow::chooseFiles() {
    const QStringList files = dialogs_.openFileNames(this, QString(), networkFiles());
    if (files.isEmpty())
        return false;
    showNetwork(files);
    return true;
}

// Each call replaces the previous network entirely. The findings must exist before BuildNetworkMap
// attaches them to nodes and routes, and draw must rebuild the scene items before fitMap and the
// later highlight calls use them.
void NetworkWindow::showNetwork(const QStringList& paths) {
    paths_ = paths;
    files_ = ReadNetworkFiles(paths);
    findings_ = CheckPlan(files_.units);
    map_ = BuildNetworkMap(files_.units, findings_);
    // A single path is shown in native form; three paths give the title "Network - 3 files".
    setWindowTitle(tr("Network - %1")
                       .arg(paths.size() == 1 ? QDir::toNativeSeparators(paths.first())
                                              : tr("%1 files").arg(paths.size())));
    draw();
    listFindings();
    fitMap();
    // Export stays off for a map without nodes, for example when none of the files could be read.
    const bool any = !map_.nodes.isEmpty();
    ui->NetExportSvg->setEnabled(any);
    ui->NetExportPng->setEnabled(any);
}

void NetworkWindow::draw() {
    // Clearing the scene deletes every item, so both item lists are emptied too and stay empty
    // until refilled below.
    scene_->clear();
    nodeItems_.clear();
    routeItems_.clear();
    scene_->setBackgroundBrush(Qt::white);
    scene_->setSceneRect(QRectF(QPointF(0, 0), map_.size));

    for (const MapBand& b : map_.bands) {
        auto* band = scene_->addRect(b.box, QPen(colour(MapStyle::BandBorder)),
                                     QBrush(colour(MapStyle::BandFill)));
        // Bands sit at z -3, routes at -2 (or -1 when highlighted), and node boxes at the default
        // 0, so routes pass beneath the boxes and everything is drawn over the bands.
        band->setZValue(-3);
        addText(band, b.caption, b.box.topLeft() + QPointF(10, 20), QColor(0x55, 0x55, 0x55), true,
                13);
    }
    // One pair of items per route, appended in route order, so routeItems_[r] always belongs to
    // map_.routes[r]. Both items carry the same kind, index and tooltip.
    for (int r = 0; r < map_.routes.size(); ++r) {
        const MapRoute& route = map_.routes[r];
        QPainterPath curve, heads;
        // Each hop starts with its own moveTo, so consecutive curves in the one path are not
        // joined by straight lines.
        for (const MapRoute::Segment& s : route.segments) {
            curve.moveTo(s.start);
            curve.quadTo(s.control, s.end);
            heads.addPath(arrowHead(s));
        }
        auto* line = scene_->addPath(curve);
        auto* arrows = scene_->addPath(heads);
        for (QGraphicsPathItem* item : {line, arrows}) {
            item->setData(KindKey, QStringLiteral("route"));
            item->setData(IndexKey, r);
            item->setToolTip(route.label);
        }
        routeItems_.append(QList<QGraphicsPathItem*>{line, arrows});
    }
    // Likewise nodeItems_[i] is the box of map_.nodes[i].
    for (int i = 0; i < map_.nodes.size(); ++i) {
        const MapNode& n = map_.nodes[i];
        auto* box = scene_->addRect(n.box);
        box->setBrush(colour(n.missing()          ? MapStyle::MissingFill
                             : n.role == u"Master" ? MapStyle::MasterFill
                                                   : MapStyle::SlaveFill));
        box->setData(KindKey, QStringLiteral("unit"));
        box->setData(IndexKey, i);
        // Text sits 8 in from the box's left edge, on baselines 17, 34 and 51 below its top: the
        // label, then the summary, then the findings tag only when there is one.
        const double x = n.box.x() + 8;
        addText(box, MapElided(n.label), QPointF(x, n.box.y() + 17), Qt::black, true);
        addText(box, MapElided(MapNodeSummary(n)), QPointF(x, n.box.y() + 34),
                QColor(0x33, 0x33, 0x33), false);
        const QString tag = MapNodeTag(n, findings_);
        if (!tag.isEmpty())
            addText(box, tag, QPointF(x, n.box.y() + 51), QColor(MapNodeTagColour(n, findings_)),
                    true, 11);
        // A present unit's tooltip starts with its file name in native separators, then adds one
        // line per finding, such as "error: <text>". A missing node shows only its label.
        QStringList tip{n.missing() ? n.label : QDir::toNativeSeparators(n.name)};
        for (int f : n.findings)
            tip << SeverityName(findings_[f].severity) + QStringLiteral(": ") + findings_[f].text;
        box->setToolTip(tip.join(u'\n'));
        nodeItems_.append(box);
    }
    // New items start with default pens, so the current selection's colours are applied to them
    // here.
    highlight();
}

void NetworkWindow::listFindings() {
    // The blocker keeps clearing and refilling the list from firing itemSelectionChanged, and with
    // it highlight, on every change.
    const QSignalBlocker quiet(ui->NetFindings);
    ui->NetFindings->clear();
    int errors = 0;
    for (int f = 0; f < findings_.size(); ++f) {
        const Finding& finding = findings_[f];
        auto* item = new QListWidgetItem(
            tr("%1: %2").arg(SeverityName(finding.severity), shortened(finding.text)));
        item->setToolTip(finding.text);
        // highlightedFindings reads this index back. Rows for unreadable files and the placeholder
        // store -1, so they never count as findings.
        item->setData(Qt::UserRole, f);
        item->setForeground(colour(finding.severity == Severity::Error ? MapStyle::ErrorColour
                                                                       : MapStyle::WarningColour));
        if (!finding.fields.isEmpty())
            item->setToolTip(
                tr("%1\nFields: %2").arg(finding.text, finding.fields.join(QStringLiteral(", "))));
        ui->NetFindings->addItem(item);
        // Only errors are counted; every other finding is counted as a warning in the summary.
        errors += finding.severity == Severity::Error;
    }
    for (const UnusableFile& u : std::as_const(files_.unusable)) {
        auto* item = new QListWidgetItem(tr("not read: %1: %2").arg(shortened(u.path), u.reason));
        item->setToolTip(QDir::toNativeSeparators(u.path));
        item->setData(Qt::UserRole, -1);
        item->setForeground(colour(MapStyle::ErrorColour));
        ui->NetFindings->addItem(item);
    }
    // The placeholder appears only when there are neither findings nor unreadable files. Its flags
    // leave out selection, so it can never be selected.
    if (ui->NetFindings->count() == 0) {
        auto* item = new QListWidgetItem(tr("No findings: the units agree."));
        item->setData(Qt::UserRole, -1);
        item->setFlags(Qt::ItemIsEnabled);
        ui->NetFindings->addItem(item);
    }
    // Systems are counted by distinct system code: units with codes 3, 3 and 5 give "2 systems".
    QSet<int> systems;
    for (const PlanUnit& u : std::as_const(files_.units))
        systems.insert(u.config.model.SystemCode);
    // For example "4 units in 2 systems: 1 error, 2 warnings"; "; 1 file not read" is appended
    // only when some file could not be used.
    QString summary =
        tr("%1 in %2: %3, %4")
            .arg(counted(files_.units.size(), QT_TRANSLATE_NOOP("NetworkWindow", "%1 unit"),
                         QT_TRANSLATE_NOOP("NetworkWindow", "%1 units")),
                 counted(systems.size(), QT_TRANSLATE_NOOP("NetworkWindow", "%1 system"),
                         QT_TRANSLATE_NOOP("NetworkWindow", "%1 systems")),
                 counted(errors, QT_TRANSLATE_NOOP("NetworkWindow", "%1 error"),
                         QT_TRANSLATE_NOOP("NetworkWindow", "%1 errors")),
                 counted(findings_.size() - errors,
                         QT_TRANSLATE_NOOP("NetworkWindow", "%1 warning"),
                         QT_TRANSLATE_NOOP("NetworkWindow", "%1 warnings")));
    if (!files_.unusable.isEmpty())
        summary +=
            tr("; %1 not read")
                .arg(counted(files_.unusable.size(), QT_TRANSLATE_NOOP("NetworkWindow", "%1 file"),
                             QT_TRANSLATE_NOOP("NetworkWindow", "%1 files")));
    ui->NetSummary->setText(summary);
}

// Shortening applies only when a single folder was opened. With files, or several paths, the text
// is returned unchanged.
QString NetworkWindow::shortened(const QString& text) const {
    if (paths_.size() != 1 || !QFileInfo(paths_.first()).isDir())
        return text;
    QString folder = paths_.first();
    // The separator is added so that the prefix and its slash are removed together. With
    // "/plant/net" opened, "/plant/net/pump.rmn" becomes "pump.rmn"; every occurrence in the text
    // is replaced.
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return QString(text).replace(folder, QString());
}

void NetworkWindow::fitMap() {
    QGraphicsView& view = *ui->NetMap;
    // Starting from the identity transform each time keeps repeated resizes from compounding the
    // scale.
    view.resetTransform();
    if (map_.nodes.isEmpty())
        return;
    // Example: a viewport of 804 by 604 leaves a room of 800 by 600. A map of 1600 by 900 then
    // gives fit = min(0.5, 0.667) = 0.5.
    const QSizeF room = QSizeF(view.viewport()->size()) - QSizeF(4, 4);
    const double fit = std::min(room.width() / map_.size.width(), room.height() / map_.size.height());
    // Below about half its size a node's text can no longer be read.
    const double scale = std::clamp(fit, 0.55, 1.0);
    view.scale(scale, scale);
    // Continuing the example, the scale is clamped up to 0.55 and fit is below it. The view
    // centres on (727, 545), which puts the scene's top-left corner at the view's top left. A 400
    // by 300 map (fit 2) is drawn at scale 1 and centred.
    if (fit >= scale)
        view.centerOn(map_.size.width() / 2, map_.size.height() / 2);
    else // the top left corner, where the Masters are
        view.centerOn(room.width() / scale / 2, room.height() / scale / 2);
}

void NetworkWindow::showEvent(QShowEvent* event) {
    // The viewport's size is only settled once the window is shown or resized, so the fit is
    // recomputed after the base class has handled the event.
    QDialog::showEvent(event);
    fitMap();
}

void NetworkWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    fitMap();
}

// Rows holding -1 are skipped. The result is in ascending order, whatever order the rows were
// picked in.
QList<int> NetworkWindow::highlightedFindings() const {
    QList<int> selected;
    for (const QListWidgetItem* item : ui->NetFindings->selectedItems())
        if (const int f = item->data(Qt::UserRole).toInt(); f >= 0)
            selected << f;
    std::sort(selected.begin(), selected.end());
    return selected;
}

// Nodes and routes touched by any selected finding get the highlight colour and a thicker line.
// All others return to their normal colour, so an empty selection clears every highlight.
void NetworkWindow::highlight() {
    const QList<int> selected = highlightedFindings();
    const QColor marked = colour(MapStyle::HighlightColour);
    QGraphicsItem* first = nullptr;
    for (int i = 0; i < nodeItems_.size(); ++i) {
        const MapNode& n = map_.nodes[i];
        const bool touched = MapNodeTouched(n, selected);
        QPen pen(touched ? marked : colour(MapStyle::NodeBorder), touched ? 3 : 1);
        // Missing nodes keep a dashed border, whether highlighted or not.
        if (n.missing())
            pen.setStyle(Qt::DashLine);
        nodeItems_[i]->setPen(pen);
        if (touched && !first)
            first = nodeItems_[i];
    }
    for (int r = 0; r < routeItems_.size(); ++r) {
        const bool touched = MapRouteTouched(map_.routes[r], selected);
        const QColor c = touched ? marked : QColor(map_.routes[r].colour);
        // Item 0 is the curve, stroked without a fill; item 1 holds the arrow heads, filled
        // without an outline in the same colour.
        routeItems_[r][0]->setPen(QPen(c, touched ? 3 : 1.5));
        routeItems_[r][0]->setBrush(Qt::NoBrush);
        routeItems_[r][1]->setPen(Qt::NoPen);
        routeItems_[r][1]->setBrush(c);
        // Touched routes rise to z -1, above the other routes but still beneath the node boxes.
        for (QGraphicsPathItem* item : routeItems_[r])
            item->setZValue(touched ? -1 : -2);
    }
    // Scrolls to the first touched node in node order; a selection that touches only routes does
    // not move the view.
    if (first)
        ui->NetMap->ensureVisible(first);
}

QImage NetworkWindow::renderImage() const {
    // Twice the scene's size for a sharp picture, as long as the sides stay reasonable.
    const double scale = std::min(2.0, 8000.0 / std::max(map_.size.width(), map_.size.height()));
    QImage image((map_.size * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    scene_->render(&painter, QRectF(QPointF(0, 0), QSizeF(image.size())),
                   QRectF(QPointF(0, 0), map_.size));
    return image;
}

// The SVG is built from the map and the current selection, so highlighted units and routes appear
// in the file as they do on screen.
void NetworkWindow::exportSvg() {
    const QString path = AskSaveFileName(dialogs_, this, QStringLiteral("network.svg"),
                                         {exportTitle(), tr("SVG pictures (*.svg);;All files (*)")},
                                         QStringLiteral(".svg"));
    if (path.isEmpty())
        return;
    const MapSvg picture = NetworkMapSvg(map_, findings_, highlightedFindings());
    if (!picture.ok()) {
        // Nothing is written: a picture that is not whole is no picture.
        dialogs_.messageBox(this, tr("%1: %2").arg(path, picture.error), StyleCritical,
                            exportTitle());
        return;
    }
    const FileResult saved = SaveWholeFile(path, picture.text);
    if (!saved.ok)
        dialogs_.messageBox(this, saved.errorText, StyleCritical, exportTitle());
}

void NetworkWindow::exportPng() {
    const QString path = AskSaveFileName(dialogs_, this, QStringLiteral("network.png"),
                                         {exportTitle(), tr("PNG pictures (*.png);;All files (*)")},
                                         QStringLiteral(".png"));
    if (path.isEmpty())
        return;
    // The PNG is encoded into memory first, so SaveWholeFile gets the complete bytes in one call.
    // It is rendered from the scene, highlights included.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    renderImage().save(&buffer, "PNG");
    const FileResult saved = SaveWholeFile(path, bytes);
    if (!saved.ok)
        dialogs_.messageBox(this, saved.errorText, StyleCritical, exportTitle());
}

void NetworkWindow::unitActivated(int node) {
    const MapNode& n = map_.nodes[node];
    // A missing node has no file, so a double-click on it does nothing.
    if (n.missing())
        return;
    // n.name serves as the file path here. Text profiles get an explanation instead of the signal,
    // since the main window opens .rmn files.
    if (IsProfilePath(n.name)) {
        dialogs_.messageBox(this,
                            tr("%1\n\nThis unit is a text profile. The main window opens "
                               "configuration files (.rmn): make one with knet7ctl apply.")
                                .arg(QDir::toNativeSeparators(n.name)),
                            StyleInformation, tr("Network"));
        return;
    }
    Q_EMIT openUnitRequested(n.name);
}

bool NetworkWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->NetMap->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The topmost item under the cursor may be a text child, so the loop climbs through
        // parents until it reaches a box marked "unit". Routes and bands end the search with no
        // effect.
        for (QGraphicsItem* item = ui->NetMap->itemAt(mouse->position().toPoint()); item;
             item = item->parentItem())
            if (item->data(KindKey).toString() == u"unit") {
                unitActivated(item->data(IndexKey).toInt());
                // Returning true consumes the double-click, so the view does not also handle it;
                // every other event goes on to the base class.
                return true;
            }
    }
    return QDialog::eventFilter(watched, event);
}
