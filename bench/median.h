#pragma once
// The median of a benchmark's runs (the upper middle one of an even count).

#include <QList>

#include <algorithm>

inline double median(QList<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
