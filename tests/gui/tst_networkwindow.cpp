// The network window on a folder of twelve units (tests/data/network, written out as
// .rmn files) with a file that is no configuration among them: File > "Open network...",
// the map and the findings beside it, a finding's units and routes highlighted, a unit
// opened in the main window by a double-click, and the picture exported as SVG and PNG.

#include "formfixture.h"

#include "files/rmnfile.h"
#include "network/mapsvg.h"
#include "network/networkwindow.h"
#include "profile/profile.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGraphicsPathItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

using namespace knet7;

namespace {

const QString kNetwork = QStringLiteral(KNET7_TEST_DATA_DIR "/network");

// The fixture's profiles as the .rmn files a technician keeps, and a broken one.
bool writeNetwork(const QString& folder) {
    // Each .yaml profile in the data folder becomes one .rmn file of the same base name in folder.
    // An unreadable profile, a profile that does not build a UnitConfig, or a failed write stops
    // the loop and returns false, and any files already written stay in place.
    for (const QString& name : QDir(kNetwork).entryList({"*.yaml"}, QDir::Files)) {
        QFile in(kNetwork + u'/' + name);
        if (!in.open(QIODevice::ReadOnly))
            return false;
        // Only the UnitConfig alternative of the returned variant counts as a built unit; any
        // other alternative fails the whole write.
        const auto built = UnitFromProfileText(in.readAll(), std::nullopt);
        if (!std::holds_alternative<UnitConfig>(built))
            return false;
        // completeBaseName drops only the last suffix, so "well-05.yaml" is written as
        // "well-05.rmn".
        QFile out(folder + u'/' + QFileInfo(name).completeBaseName() + ".rmn");
        // QFile::write returns -1 on failure, so only that case fails here.
        if (!out.open(QIODevice::WriteOnly) ||
            out.write(EncodeRmnRecord(RecordFromUnitConfig(std::get<UnitConfig>(built)))) < 0)
            return false;
    }
    // The broken file is written last, into the same folder, so the network opened from it holds
    // twelve readable units and one file that cannot be read.
    QFile broken(folder + "/broken.rmn");
    return broken.open(QIODevice::WriteOnly) && broken.write("not a configuration") > 0;
}

// Members are built in declaration order: the main window, then the temporary folder, and only
// then the constructor body, which needs both.
struct NetworkFixture {
    FormFixture fx;
    QTemporaryDir dir;
    NetworkWindow* window = nullptr;

    // A folder that cannot be written aborts the whole test run through qFatal, not just the
    // current test.
    NetworkFixture() {
        if (!writeNetwork(dir.path()))
            qFatal("cannot write the network");
        // The folder is queued in the fixture's dialogs before the action fires, so the folder
        // dialog returns it; with nothing queued the dialog acts as cancelled, as
        // cancelledFolderDialogShowsNothing shows.
        fx.dialogs.fileNames.push_back(dir.path());
        fx.child<QAction>("opennetwork")->trigger();
        // The main window keeps the network window it opened; the pointer stays null when nothing
        // was opened.
        window = fx.form->networkWindow();
    }

    // Looks up controls of the network window, not of the main form.
    template <class T = QWidget> T* child(const char* name) const {
        return knet7::control<T>(*window, name);
    }

    // Returns the first node whose label matches, or -1 when none does. Read units carry their
    // file name as label, and the relay no unit holds carries "address 9".
    int node(const QString& label) const {
        for (int i = 0; i < window->map().nodes.size(); ++i)
            if (window->map().nodes[i].label == label)
                return i;
        return -1;
    }

    // Scene items are tagged through item data with a kind and the index of their node or route,
    // so one unit or route can own several items, such as a curve and its arrow head.
    QList<QGraphicsItem*> items(const char* kind, int index) const {
        QList<QGraphicsItem*> found;
        for (QGraphicsItem* i : window->scene().items())
            if (i->data(NetworkWindow::KindKey).toString() == QLatin1String(kind) &&
                i->data(NetworkWindow::IndexKey).toInt() == index)
                found << i;
        return found;
    }

    // Drawn in the highlight colour: a unit's border, a route's curve.
    bool marked(const char* kind, int index) const {
        // Only shape items with a visible pen count, and one highlighted item is enough to mark
        // the whole unit or route.
        for (QGraphicsItem* i : items(kind, index)) {
            const auto* shape = dynamic_cast<QAbstractGraphicsShapeItem*>(i);
            if (shape && shape->pen().style() != Qt::NoPen &&
                shape->pen().color() == QColor(MapStyle::HighlightColour))
                return true;
        }
        return false;
    }

    // Clearing first makes each call replace the previous selection. Every row whose finding has
    // the rule gets selected, so an empty rule leaves nothing selected. Rows keep their finding
    // index under Qt::UserRole, and a row with a negative index is never selected.
    void selectFinding(const QString& rule) {
        auto* list = child<QListWidget>("NetFindings");
        list->clearSelection();
        for (int row = 0; row < list->count(); ++row) {
            const int f = list->item(row)->data(Qt::UserRole).toInt();
            if (f >= 0 && window->findings()[f].rule == rule)
                list->item(row)->setSelected(true);
        }
    }
};

} // namespace

class TestNetworkWindow : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void opensAFolderWithABadFile();
    void selectedFindingIsHighlighted_data();
    void selectedFindingIsHighlighted();
    void doubleClickOpensTheUnit();
    void exportsSvgAndPng();
    void opensSeveralFiles();
    void cancelledFolderDialogShowsNothing();
};

void TestNetworkWindow::opensAFolderWithABadFile() {
    NetworkFixture n;
    // Opening the network asks exactly one dialog, the folder dialog.
    QCOMPARE(n.fx.dialogs.fileDialogs, QStringList{"folder"});
    QVERIFY(n.window && n.window->isVisible());
    QCOMPARE(n.child<QLabel>("NetSummary")->text(),
             "12 units in 2 systems: 1 error, 1 warning; 1 file not read");

    // The two findings, then the file that is no configuration.
    auto* list = n.child<QListWidget>("NetFindings");
    // Two findings plus one row for the unreadable file; broken.rmn adds no unit and no finding.
    QCOMPARE(list->count(), 3);
    QVERIFY(list->item(0)->text().startsWith("error: "));
    QVERIFY(list->item(0)->text().contains("digipeater 9"));
    QVERIFY(list->item(1)->text().startsWith("warning: "));
    QVERIFY(list->item(1)->text().contains("AES"));
    // Named inside the folder that was opened.
    QCOMPARE(list->item(2)->text(),
             "not read: broken.rmn: " + OpenRmnFile(n.dir.filePath("broken.rmn")).errorText);
    QVERIFY(list->item(0)->text().startsWith("error: pump-station-master.rmn: route of node 8"));

    // Every unit is drawn, and the relay no unit holds; every route.
    int units = 0, routes = 0;
    for (QGraphicsItem* i : n.window->scene().items()) {
        units += i->data(NetworkWindow::KindKey).toString() == u"unit";
        routes += i->data(NetworkWindow::KindKey).toString() == u"route";
    }
    // 13 is the twelve units read plus the relay at address 9 that no file holds.
    QCOMPARE(units, 13);
    // The Master's seven routes and the own routes of the four Radiomodem units, two items
    // each (the curves and the arrow heads).
    QCOMPARE(routes, 2 * 11);
    QVERIFY(n.window->map().nodes[n.node("address 9")].missing());

    // The screenshot is taken only when KNET7_SCREENSHOT_DIR is set, after selecting the error so
    // that its highlight shows in the picture.
    if (const QByteArray shots = qgetenv("KNET7_SCREENSHOT_DIR"); !shots.isEmpty()) {
        n.window->resize(1280, 760);
        n.selectFinding("route-digipeater");
        QApplication::processEvents();
        n.window->grab().save(QString::fromLocal8Bit(shots) + "/network-map.png");
    }
}

// Each row gives the rule to select, the labels of every unit expected in the highlight colour,
// and how many routes are expected so.
void TestNetworkWindow::selectedFindingIsHighlighted_data() {
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QStringList>("markedUnits");
    QTest::addColumn<int>("markedRoutes");
    QTest::newRow("relay that is no unit")
        << "route-digipeater" << QStringList{"pump-station-master.rmn", "address 9"} << 1;
    QTest::newRow("AES on one unit")
        << "aes"
        << QStringList{"reservoir-master.rmn", "relay-hill.rmn", "relay-bridge.rmn",
                       "gauge-dam.rmn"}
        << 0;
    QTest::newRow("nothing selected") << "" << QStringList{} << 0;
}

void TestNetworkWindow::selectedFindingIsHighlighted() {
    QFETCH(QString, rule);
    QFETCH(QStringList, markedUnits);
    QFETCH(int, markedRoutes);
    NetworkFixture n;
    // Selecting "aes" before the row's rule checks that the later selection replaces it; in the
    // empty row nothing may stay highlighted.
    n.selectFinding("aes");
    n.selectFinding(rule);
    QCOMPARE(n.window->highlightedFindings().size(), rule.isEmpty() ? 0 : 1);
    for (int i = 0; i < n.window->map().nodes.size(); ++i) {
        const QString label = n.window->map().nodes[i].label;
        // Every node is checked both ways: it is marked exactly when its label is listed.
        QVERIFY2(n.marked("unit", i) == markedUnits.contains(label), qPrintable(label));
    }
    int routes = 0;
    for (int r = 0; r < n.window->map().routes.size(); ++r)
        if (n.marked("route", r)) {
            ++routes;
            // Each highlighted route belongs to node 8, the node the digipeater error names.
            QCOMPARE(n.window->map().routes[r].node, 8);
        }
    QCOMPARE(routes, markedRoutes);
}

void TestNetworkWindow::doubleClickOpensTheUnit() {
    NetworkFixture n;
    auto* view = n.child<QGraphicsView>("NetMap");
    const MapNode& well = n.window->map().nodes[n.node("well-05.rmn")];
    // Centering first keeps the node inside the viewport, so mapFromScene gives a point that can
    // be clicked; processEvents lets the view scroll before the click.
    view->centerOn(well.box.center());
    QApplication::processEvents();
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {},
                       view->mapFromScene(well.box.center()));
    // The double-click loads that file into the main window's configuration, with its address and
    // system code.
    QCOMPARE(n.fx.config.dataFileName, n.dir.filePath("well-05.rmn"));
    QCOMPARE(int(n.fx.config.model.OwnAddress), 5);
    QCOMPARE(int(n.fx.config.model.SystemCode), 10);

    // The relay no unit holds has no file to open.
    const MapNode& missing = n.window->map().nodes[n.node("address 9")];
    view->centerOn(missing.box.center());
    QApplication::processEvents();
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {},
                       view->mapFromScene(missing.box.center()));
    // The file name is still the one from the first double-click, so the missing node opened
    // nothing.
    QCOMPARE(n.fx.config.dataFileName, n.dir.filePath("well-05.rmn"));
}

void TestNetworkWindow::exportsSvgAndPng() {
    NetworkFixture n;
    n.selectFinding("route-digipeater");
    const QString svgPath = n.dir.filePath("map.svg"), pngPath = n.dir.filePath("map");
    // The name is queued for the save dialog that the export button opens.
    n.fx.dialogs.fileNames.push_back(svgPath);
    QTest::mouseClick(n.child<QPushButton>("NetExportSvg"), Qt::LeftButton);
    QFile svg(svgPath);
    QVERIFY(svg.open(QIODevice::ReadOnly));
    const QByteArray text = svg.readAll();
    // The core's picture, with the selected finding highlighted.
    QCOMPARE(text, NetworkMapSvg(n.window->map(), n.window->findings(), {0}).text);
    QXmlStreamReader xml(text);
    QStringList titles;
    // Collects the text of every title element; each unit read from a file must appear among them
    // by name.
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"title")
            titles << xml.readElementText();
    QVERIFY(!xml.hasError());
    for (const MapNode& node : n.window->map().nodes)
        if (!node.missing())
            QVERIFY2(titles.contains(node.name), qPrintable(node.name));

    // A name without a suffix gets ".png".
    n.fx.dialogs.fileNames.push_back(pngPath);
    QTest::mouseClick(n.child<QPushButton>("NetExportPng"), Qt::LeftButton);
    QImage png(pngPath + ".png");
    QVERIFY(!png.isNull());
    // The PNG has the size of the window's own rendering, which is at least as wide as the map.
    QCOMPARE(png.size(), n.window->renderImage().size());
    QVERIFY(png.width() >= n.window->map().size.width());
    // Drawn, not blank: the picture has the highlight colour somewhere.
    bool highlight = false;
    const QColor c(MapStyle::HighlightColour);
    // Every second pixel in each direction is tested, and the scan stops at the first pixel in the
    // highlight colour.
    for (int y = 0; y < png.height() && !highlight; y += 2)
        for (int x = 0; x < png.width() && !highlight; x += 2)
            highlight = png.pixelColor(x, y) == c;
    QVERIFY(highlight);
}

void TestNetworkWindow::opensSeveralFiles() {
    NetworkFixture n;
    // The list is queued for the multi-file dialog that NetOpenFiles opens.
    n.fx.dialogs.fileLists.push_back(
        {n.dir.filePath("reservoir-master.rmn"), n.dir.filePath("relay-hill.rmn")});
    QTest::mouseClick(n.child<QPushButton>("NetOpenFiles"), Qt::LeftButton);
    QCOMPARE(n.fx.dialogs.fileDialogs.last(), "files");
    // With every chosen file read, the summary has no "not read" part.
    QCOMPARE(n.child<QLabel>("NetSummary")->text(), "2 units in 1 system: 2 errors, 0 warnings");
    // The relay at the bridge and the gauge are missing now.
    int missing = 0;
    for (const MapNode& node : n.window->map().nodes)
        missing += node.missing();
    QCOMPARE(missing, 2);
}

// No folder name is queued, so the dialog returns as cancelled and no network window is made.
void TestNetworkWindow::cancelledFolderDialogShowsNothing() {
    FormFixture fx;
    fx.child<QAction>("opennetwork")->trigger();
    QCOMPARE(fx.dialogs.fileDialogs, QStringList{"folder"});
    QVERIFY(!fx.form->networkWindow());
}

QTEST_MAIN(TestNetworkWindow)
#include "tst_networkwindow.moc"
