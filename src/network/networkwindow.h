#pragma once
// The map of a network of units (File > "Open network..."): the units of a folder or of
// several files drawn as the core lays them out (network/networkmap.h), the plan check's
// findings beside the map, and files that cannot be used listed with them. Selecting a
// finding highlights its units and routes; a double-click on a unit asks the main window
// to open its file; the picture is exported as SVG (the core's text) or PNG. Not modal:
// the technician keeps it beside the main window.

#include "network/networkfiles.h"
#include "network/networkmap.h"

#include <QDialog>

#include <memory>

namespace Ui {
class NetworkWindow;
}

namespace knet7 {
class Dialogs;
}

class QGraphicsPathItem;
class QGraphicsRectItem;
class QGraphicsScene;

class NetworkWindow : public QDialog {
    Q_OBJECT

public:
    // Item data keys of the scene's items: what an item is ("unit", "route") and its
    // index in the map's nodes or routes.
    static constexpr int KindKey = 0;
    static constexpr int IndexKey = 1;

    explicit NetworkWindow(knet7::Dialogs& dialogs, QWidget* parent = nullptr);
    ~NetworkWindow() override;

    // Reads the files and folders, checks them and draws the map.
    void showNetwork(const QStringList& paths);
    // Asks for a folder (NetOpenFolder) or several files (NetOpenFiles) and shows them;
    // false when the user cancelled.
    bool chooseFolder();
    bool chooseFiles();

    const knet7::NetworkMap& map() const { return map_; }
    const QList<knet7::Finding>& findings() const { return findings_; }
    QGraphicsScene& scene() const { return *scene_; }
    // The findings selected in the list, highlighted on the map.
    QList<int> highlightedFindings() const;
    // The picture as an image (what Export PNG writes).
    QImage renderImage() const;

Q_SIGNALS:
    // A unit's .rmn file to open in the main window.
    void openUnitRequested(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void draw();
    // The whole map in the view, if it fits at a readable size; otherwise at the smallest
    // readable size, from the top left.
    void fitMap();
    // A finding's text without the folder that was opened.
    QString shortened(const QString& text) const;
    void listFindings();
    void highlight();
    void exportSvg();
    void exportPng();
    void unitActivated(int node);

    std::unique_ptr<Ui::NetworkWindow> ui;
    knet7::Dialogs& dialogs_;
    QGraphicsScene* scene_;
    QStringList paths_;
    knet7::NetworkFiles files_;
    QList<knet7::Finding> findings_;
    knet7::NetworkMap map_;
    QList<QGraphicsRectItem*> nodeItems_;
    QList<QList<QGraphicsPathItem*>> routeItems_; // the curve and the arrow heads
};
