#pragma once
// Byte strings written as lists of numbers in tests.

#include <QByteArray>

#include <initializer_list>

inline QByteArray bytes(std::initializer_list<int> values) {
    QByteArray b;
    for (int v : values)
        b.append(char(v));
    return b;
}
