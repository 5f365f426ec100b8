#pragma once
// The status line: while the pointer is over a control of the status table, the label the
// table names shows the control's hint, and the control's tooltip is the same text; the
// background of a frame or of the tab control empties its labels again. Texts that depend
// on the form come from the window through one function.

#include <QHash>
#include <QList>
#include <QObject>

#include <functional>

class QLabel;
class QWidget;

class StatusLine : public QObject {
    Q_OBJECT
public:
    // `conditionalText` gives the text of a row without a text of its own, by control.
    StatusLine(QWidget& window, std::function<QString(const QString& control)> conditionalText,
               QObject* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Surface {
        QList<QLabel*> labels; // emptied by the surface's background
        bool onRelease = false;
    };

    void watchSurface(QWidget* w, QLabel* label, bool onRelease);
    // The hint text of a control of the table, as the form stands now.
    QString hintText(QObject* control) const;
    void clearOver(QWidget* surface, const QEvent* event) const;

    QWidget& window_;
    std::function<QString(const QString&)> conditionalText_;
    QHash<QObject*, Surface> surfaces_;
};
