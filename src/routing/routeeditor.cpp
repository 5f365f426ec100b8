/*
 * Derives the route editor window's state from the routing table, the unit's own route and the
 * second-page context, checks each box as it is edited, and collects the boxes back into route
 * values. RouteEditorLayout picks one of three layouts, and LoadRouteEditor fills in texts,
 * enabled flags and erase buttons for it. CheckRouteBox edits the box texts in place and reports
 * the first problem. RouteBoxValues runs that check over every box, and StoreOwnRoute writes the
 * result into the own route.
 */
#include "routing/routeeditor.h"

#include "modes/modetables.h"

#include "model/textnumbers.h"

#include <QCoreApplication>

namespace knet7 {

namespace {

bool isDigipeaterBox(int box) {
    return box >= 1 && box <= 8;
}

// The value of a box that holds only digits ("" is 0); more than three digits count as
// too large whatever they say.
int digitsValue(const QString& text) {
    if (text.size() > kRouteBoxMaxChars)
        return 1000;
    return text.isEmpty() ? 0 : text.toInt();
}

QString number(int value) {
    return QString::number(value);
}

} // namespace

RouteLayout RouteEditorLayout(const RouteEditorContext& context) {
    // The layout follows P2_TargetAddr: only a Slave whose target box is locked (Low
    // Energy, Modbus standard) has no route of its own to edit; a Mirror or Radiomodem
    // Slave edits its own route as a Master does.
    if (!context.isMaster &&
        SecondPageRulesFor(context.operatingMode, false, false, 0).TargetReadOnly)
        return RouteLayout::Slave;
    if (!context.isMaster)
        return RouteLayout::OwnRoute;
    // A Master edits entries of the routing table only in operating mode 2; in every other mode it
    // edits its own route.
    return context.operatingMode == 2 ? RouteLayout::Table : RouteLayout::OwnRoute;
}

qint64 RouteEditorNode(const RouteEditorContext& context) {
    return NumericValue(context.targetAddrText);
}

bool RouteEditorOpens(const QString& targetAddrText) {
    const qint64 node = NumericValue(targetAddrText);
    return node >= 1 && node <= 255;
}

QString EraseNodeCaption(int node) {
    return QCoreApplication::translate("RouteEditor", "Erase Node n\u00b0  %1").arg(number(node));
}

QString RouteBoxHint(int box) {
    if (box == kSystemCodeBox)
        return QCoreApplication::translate("RouteEditor", "System Code Address");
    if (box == kTargetBox)
        return QCoreApplication::translate("RouteEditor", "Target Address");
    if (isDigipeaterBox(box))
        return QCoreApplication::translate("RouteEditor", "Digipeater %1 Address").arg(number(box));
    return QString();
}

QString RouteBoxAfterChange(int box, const QString& text) {
    // Only the exact text "0" is replaced: a digipeater box shows it empty, while the system code
    // and target boxes show "1". A text such as "00" is left as it is.
    if (text != QLatin1String("0"))
        return text;
    return isDigipeaterBox(box) ? QString() : QStringLiteral("1");
}

QString RouteBoxResetText(int box) {
    return isDigipeaterBox(box) ? QString() : QStringLiteral("1");
}

RouteEditorView LoadRouteEditor(const RoutingTable& table, const OwnRoute& ownRoute,
                                const RouteEditorContext& context) {
    RouteEditorView v;
    v.layout = RouteEditorLayout(context);
    v.caption = QString::fromLatin1(kRouteEditorCaption);
    v.eraseOneCaption = QString::fromLatin1(kEraseThisNode);
    // Every stored value goes through RouteBoxAfterChange, so a stored 0 appears as an empty
    // digipeater box or as "1".
    auto show = [&v](int box, int value) {
        v.boxes[std::size_t(box)] = RouteBoxAfterChange(box, number(value));
    };

    if (v.layout == RouteLayout::Slave) {
        // Only the system code; the other boxes stay empty and locked.
        v.boxEnabled[kSystemCodeBox] = true;
        show(kSystemCodeBox, ownRoute[0]);
        return v;
    }
    v.boxEnabled.fill(true);
    v.eraseFrameVisible = true;
    v.eraseOneEnabled = true;
    v.eraseManyEnabled = true;

    if (v.layout == RouteLayout::OwnRoute) {
        v.eraseFrameVisible = false;
        v.eraseOneEnabled = false;
        v.eraseManyEnabled = false;
        for (int box = 0; box < kRouteBoxCount; ++box)
            show(box, ownRoute[std::size_t(box)]);
        v.boxEnabled[kTargetBox] = false; // the target comes from P2_TargetAddr
        return v;
    }

    v.caption += QLatin1String(kSelectedNode) + context.targetAddrText;
    const qint64 node = RouteEditorNode(context);
    // A node outside 1..255 is not searched for; it is shown like an absent node, with every box
    // loaded from 0.
    const int found = node >= 1 && node <= 255 ? FindRoute(table, int(node)) : -1;
    if (found >= 0) {
        for (int box = 0; box < kRouteBoxCount; ++box)
            show(box, table[found][std::size_t(SystemCodeField + box)]);
        v.eraseOneCaption = EraseNodeCaption(int(node));
    } else {
        for (int box = 0; box < kRouteBoxCount; ++box)
            show(box, 0);
        v.eraseOneEnabled = false;
    }
    if (table.CountUsed() == 0) {
        v.eraseManyEnabled = false;
        v.eraseOneCaption = QString::fromLatin1(kEraseThisNode);
        v.eraseOneEnabled = false;
    }
    return v;
}

quint8 RouteEditorSystemCode(const RoutingTable& table, const OwnRoute& ownRoute,
                             const RouteEditorContext& context) {
    // The code is read from the texts the window would show, so a stored 0 comes back as 1.
    const RouteEditorView view = LoadRouteEditor(table, ownRoute, context);
    return quint8(view.boxes[kSystemCodeBox].toInt());
}

RouteBoxCheck CheckRouteBox(RouteBoxTexts& boxes, int box, bool enter) {
    RouteBoxCheck check;
    QString& text = boxes[std::size_t(box)];
    if (!AllAsciiDigits(text)) {
        text = RouteBoxResetText(box);
        check.problem = RouteBoxProblem::NotDigits;
        check.message = QString::fromLatin1(kOnlyNumbers);
        return check;
    }
    const int value = digitsValue(text);
    if (value > 255) {
        // Only Enter writes 255 over the text; otherwise the text stays for the user to correct.
        if (enter)
            text = QStringLiteral("255");
        check.problem = RouteBoxProblem::TooLarge;
        check.message = QString::fromLatin1(kMaximumValue);
        return check;
    }
    if (isDigipeaterBox(box) && value > 0) {
        // A nonzero digipeater moves into the first earlier box that holds digits worth 0. With
        // box 1 at "5", box 2 empty and "7" typed in box 3, box 2 gets "7", box 3 is cleared and
        // movedTo is 2.
        for (int k = 1; k < box; ++k) {
            QString& earlier = boxes[std::size_t(k)];
            if (!AllAsciiDigits(earlier) || digitsValue(earlier) != 0)
                continue;
            earlier = text;
            text.clear();
            check.problem = RouteBoxProblem::NotContiguous;
            check.message = QString::fromLatin1(kNotContiguous);
            check.movedTo = k;
            return check;
        }
    }
    return check;
}

std::optional<RouteValues> RouteBoxValues(const RouteBoxTexts& boxes) {
    RouteValues values{};
    for (int box = 0; box < kRouteBoxCount; ++box) {
        // Each box is checked on a fresh copy so the caller's texts are never changed; any
        // problem, a moved digipeater included, gives no values.
        RouteBoxTexts probe = boxes;
        if (CheckRouteBox(probe, box, true).problem != RouteBoxProblem::None)
            return std::nullopt;
        values[std::size_t(box)] = quint8(digitsValue(boxes[std::size_t(box)]));
    }
    return values;
}

void StoreOwnRoute(OwnRoute& ownRoute, const RouteValues& route, RouteLayout layout) {
    // The Slave layout shows the system code alone: the digipeaters stay as they are.
    const int last = layout == RouteLayout::Slave ? kSystemCodeBox : kTargetBox - 1;
    // In the OwnRoute layout the copy ends one index before the target, so the own route's target
    // entry is never written here; it comes from P2_TargetAddr.
    for (int i = 0; i <= last; ++i)
        ownRoute[std::size_t(i)] = route[std::size_t(i)];
}

} // namespace knet7
