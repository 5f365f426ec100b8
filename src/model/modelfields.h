#pragma once
// The fields of a configuration by name: each field of ConfigModel with its value and
// what it means for a person, the captions of its codes, and the texts values are shown
// with. knet7ctl prints them; the comparison of two configurations names them.

#include "model/paramblock.h"

#include <QJsonValue>
#include <QList>
#include <QString>

namespace knet7 {

// One field of ConfigModel under its own name.
struct ModelField {
    const char* name;
    QJsonValue (*value)(const ConfigModel&); // flag, number or array of numbers
    QString (*meaning)(const ConfigModel&);  // for a person: units, captions
    bool secret;                             // never printed in the clear
};

// Every field of ConfigModel, in the model's order.
const QList<ModelField>& modelFields();

// A value as text: true/false, a decimal number, or the numbers of an array separated
// by blanks.
QString valueText(const QJsonValue& value);

// What a person is shown of a secret value: whether it is set, never its bytes.
QString secretText(const QJsonValue& value);

// Captions of the codes, for a person.
QString modeCaption(int operatingMode);
QString roleCaption(bool isMaster);
QString bandCaption(int bandCode);
QString spacingCaption(int spacingCode);

// The 16-bit checksum stored in bytes 72, 73 of the block.
int storedChecksum(const ParamBlock& block);

} // namespace knet7
