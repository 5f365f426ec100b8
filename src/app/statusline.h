#pragma once
// The status line: while the pointer is over a control of the status table, the label the
// table names shows the control's hint. Texts that depend on the form come from the
// window through one function.

#include <QObject>

#include <functional>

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
    QWidget& window_;
    std::function<QString(const QString&)> conditionalText_;
};
