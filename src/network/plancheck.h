#pragma once
// The plan check across units: given the configurations of the units of a network, every
// inconsistency between them as a finding with its severity, the units and the fields
// involved. Units that share a system code form one system. A rule that follows from
// what the fields mean is an error; a rule of good practice the fields do not force is a
// warning. Keys are compared, never shown.

#include "profile/unitfields.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace knet7 {

struct PlanUnit {
    QString name; // how findings name the unit (its file)
    UnitConfig config;
};

enum class Severity { Error, Warning };

struct Finding {
    Severity severity = Severity::Error;
    QString rule;       // a short name of the rule ("spacing", "own-address", ...)
    QString text;       // for a person
    QStringList units;  // names of the units involved
    QStringList fields; // field names (unitFields()) involved
    bool operator==(const Finding&) const = default;
};

QString SeverityName(Severity severity); // "error", "warning"

// Every finding, systems in ascending system code, units in the order given. Every unit
// given is a unit on the air: two files that hold the same configuration are two units
// with one own address (the same file named twice is one unit: ReadNetworkFiles).
QList<Finding> CheckPlan(const QList<PlanUnit>& units);

} // namespace knet7
