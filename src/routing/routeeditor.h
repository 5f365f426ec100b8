#pragma once
// The rules of the node entry editor RT_Form, without its widgets: which of the three
// layouts it takes, what its ten boxes show when it opens, the change rule, the checks
// of a box with their messages, and the mouse-over hints. The link test takes the
// system code of its route from RouteEditorSystemCode.

#include "routing/routeoperations.h"

#include <QString>

#include <array>
#include <optional>

namespace knet7 {

// The unit's own route as the configuration keeps it: system code, D1..D8, target.
using OwnRoute = std::array<quint8, 10>;

constexpr int kRouteBoxCount = 10;   // RT_Text_0 .. RT_Text_9
constexpr int kSystemCodeBox = 0;    // RT_Text_0
constexpr int kTargetBox = 9;        // RT_Text_9
constexpr int kRouteBoxMaxChars = 3; // every box takes at most three characters

using RouteBoxTexts = std::array<QString, kRouteBoxCount>;

// What the editor is opened for, as the main window stands.
struct RouteEditorContext {
    QString targetAddrText; // the text of P2_TargetAddr
    int operatingMode = 0;  // ConfigModel::OperatingMode; 2 is Modbus standard
    bool isMaster = false;  // the role; a Slave's P2_TargetAddr is read-only
};

enum class RouteLayout {
    Table,    // Modbus standard Master: the routing-table entry of the node in P2_TargetAddr
    OwnRoute, // Master in another mode, Mirror or Radiomodem Slave: the unit's own route;
              // the target box is locked
    Slave,    // Low Energy or Modbus standard Slave (P2_TargetAddr read-only): only the
              // system code of the own route
};

RouteLayout RouteEditorLayout(const RouteEditorContext& context);

// The node address P2_TargetAddr names: the leading number of its text.
qint64 RouteEditorNode(const RouteEditorContext& context);

// Double click or Enter in P2_TargetAddr opens the editor only for a value 1..255.
bool RouteEditorOpens(const QString& targetAddrText);

// Texts of the editor's window and buttons.
inline constexpr char kRouteEditorCaption[] = "Routing Table";
inline constexpr char kSelectedNode[] = "   Selected Node: ";
inline constexpr char kEraseThisNode[] = "Erase this Node";
// "Erase Node n° " and the node with one leading blank: "Erase Node n°  7".
QString EraseNodeCaption(int node);

// Messages on ErrMsg2.
inline constexpr char kOnlyNumbers[] = "Only numbers are allowed";
inline constexpr char kMaximumValue[] = "Maximum allowed value: 255";
// The message after its follow-up has run once: the same text with a trailing blank.
inline constexpr char kMaximumValueFollowedUp[] = "Maximum allowed value: 255 ";
inline constexpr char kNotContiguous[] = "The insertion of digipeaters must be contiguous";
inline constexpr char kRoutingTableFull[] =
    "The routing table is full (255 nodes): erase a node before adding a new one";

// Mouse-over hints on Info2.
QString RouteBoxHint(int box);
inline constexpr char kStoreHint[] = "Store in memory this routing address";
inline constexpr char kCancelHint[] = "Escape without store   (shortcut = Esc key)";

// What the editor shows when it opens.
struct RouteEditorView {
    RouteLayout layout = RouteLayout::Table;
    QString caption;     // "Routing Table[   Selected Node: N]"
    RouteBoxTexts boxes; // after the change rule
    std::array<bool, kRouteBoxCount> boxEnabled{};
    bool eraseFrameVisible = false; // RT_Frame1
    QString eraseOneCaption;        // RT_Erase1
    bool eraseOneEnabled = false;
    bool eraseManyEnabled = false; // RT_EraseMany
};

// The load rule. In the own-route and Slave layouts the main window's fields are to be
// gathered into the configuration first (that sets the target byte of `ownRoute` from
// P2_TargetAddr); the caller does that before calling.
RouteEditorView LoadRouteEditor(const RoutingTable& table, const OwnRoute& ownRoute,
                                const RouteEditorContext& context);

// The system code box of the editor opened for `context`, as a number: the node's
// system code in the table layout (1 when it has no entry), the own route's otherwise.
quint8 RouteEditorSystemCode(const RoutingTable& table, const OwnRoute& ownRoute,
                             const RouteEditorContext& context);

// The change rule: "0" becomes "1" in the system code and target boxes and an empty
// text in a digipeater box; every other text stays.
QString RouteBoxAfterChange(int box, const QString& text);

// A box's text after the digit check has refused it.
QString RouteBoxResetText(int box);

enum class RouteBoxProblem { None, NotDigits, TooLarge, NotContiguous };

struct RouteBoxCheck {
    RouteBoxProblem problem = RouteBoxProblem::None;
    QString message;  // for ErrMsg2; empty when the box passed
    int movedTo = -1; // NotContiguous: the box that took this box's value
};

// Checks box `box` of `boxes` (on Enter when `enter`, otherwise as the box loses the
// focus) and applies the correction to `boxes`:
//   NotDigits      the box is reset ("1" or empty);
//   TooLarge       on Enter the box becomes "255"; on leaving it keeps its text;
//   NotContiguous  a digipeater after an empty one moves into the first empty one.
// An empty box passes and counts as 0.
RouteBoxCheck CheckRouteBox(RouteBoxTexts& boxes, int box, bool enter);

// The values of boxes that all pass their checks, an empty box being 0; nothing when
// any box would be refused.
std::optional<RouteValues> RouteBoxValues(const RouteBoxTexts& boxes);

// What OK stores outside the table layout: bytes 0..8 of the own route (the Slave layout:
// the system code alone); the target byte comes from P2_TargetAddr, not from the editor.
void StoreOwnRoute(OwnRoute& ownRoute, const RouteValues& route, RouteLayout layout);

} // namespace knet7
