/*
 * Wires a host port in-process to a simulated radio modem and builds a mode entry, a read and a
 * write on that port, all with short timeouts. Each run helper starts one transaction on COM 1 and
 * blocks on its finished signal for up to five seconds; if nothing arrives it returns a
 * default-constructed result. PatternBlock supplies a parameter block with recognisable bytes and
 * a correct sum.
 */
#pragma once
// A host port wired to the simulated radio modem inside the test, with short timeouts.

#include "link/inprocesscommport.h"
#include "link/modeentry.h"
#include "link/readtransaction.h"
#include "link/writetransaction.h"
#include "sim/radiomodem.h"

#include <QSignalSpy>
#include <QTest>

// These registrations let the spies below turn signal arguments back into results with value<T>().
Q_DECLARE_METATYPE(knet7::ModeEntryResult)
Q_DECLARE_METATYPE(knet7::ReadResult)
Q_DECLARE_METATYPE(knet7::LinkResult)
Q_DECLARE_METATYPE(knet7::Misbehaviour)

namespace knet7::test {

constexpr int kShortTimeoutMs = 300;

// Records everything the device sends, chunk by chunk.
struct TransmitTap {
    // One entry per transmit signal, in arrival order.
    QList<QByteArray> chunks;
    explicit TransmitTap(SimulatedDevice& device) {
        QObject::connect(&device, &SimulatedDevice::transmit,
                         [this](const QByteArray& b) { chunks.append(b); });
    }
};

struct Link {
    RadioModem modem;
    // Members are built in declaration order: the modem exists before the port that wraps it, and
    // the port before the transactions on it.
    InProcessCommPort port{modem};
    ConfigModeEntry entry{port};
    ReadTransaction read{port};
    WriteTransaction write{port};

    Link() {
        modem.setDribbleIntervalMs(0);
        entry.setTickDurations(1, 10);
        read.setNoAnswerTimeoutMs(kShortTimeoutMs);
        write.setNoAnswerTimeoutMs(kShortTimeoutMs);
    }

    ModeEntryResult enterConfigurationMode() {
        QSignalSpy done(&entry, &ConfigModeEntry::finished);
        entry.start(1, ModemModel::Lumet);
        // finished may already have been emitted during start; waiting in that case would run out
        // the full five seconds.
        if (done.isEmpty() && !done.wait(5000))
            return {};
        return done.first().first().value<ModeEntryResult>();
    }

    ReadResult runRead(const ParamBlock& block = {}, const RoutingTable& table = {}) {
        QSignalSpy done(&read, &ReadTransaction::finished);
        read.start(1, block, table);
        if (done.isEmpty() && !done.wait(5000))
            return {};
        return done.first().first().value<ReadResult>();
    }

    LinkResult runWrite(const ParamBlock& block, const RoutingTable& table) {
        QSignalSpy done(&write, &WriteTransaction::finished);
        write.start(1, block, table);
        if (done.isEmpty() && !done.wait(5000))
            return {};
        return done.first().first().value<LinkResult>();
    }
};

// A parameter block with recognisable bytes and a valid sum.
inline ParamBlock PatternBlock(quint8 seed) {
    ParamBlock block{};
    for (int i = 0; i < kParamDataSize; ++i)
        block[i] = quint8(seed + 7 * i);
    const quint16 sum = ParamBlockChecksum(block);
    // The sum is stored low byte first: a sum of 0x1234 puts 0x34 in byte 72 and 0x12 in byte 73.
    block[72] = quint8(sum & 0xFF);
    block[73] = quint8(sum >> 8);
    return block;
}

} // namespace knet7::test
