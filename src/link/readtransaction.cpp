/*
 * Reads the parameter block and the routing table from the radio modem, driven by receive events.
 * start() sends the read request. The first event must bring one byte, the announced node count,
 * which sizes the frames. Then each frame is checked, its payload is copied into staged copies of
 * the block and the table, and an ACK asks for the next frame. Any failure ends the read through
 * fail(); only success after the last frame hands the staged data out in finished().
 * bytesReceived_ and bytesExpected_ feed the progress signal throughout.
 */
#include "link/readtransaction.h"

#include "link/configframes.h"
#include "link/framecheck.h"
#include "link/linktexts.h"

#include <QCoreApplication>

namespace knet7 {

namespace {
QString num(qint64 n) {
    return QString::number(n);
}

QString crcError(int frame) {
    return QCoreApplication::translate("LinkTexts", "CRC Error on frame number %1").arg(frame);
}
} // namespace

ReadTransaction::ReadTransaction(CommPort& port, QObject* parent)
    : LinkTransaction(port, kNoAnswerTimeoutMs, parent) {}

bool ReadTransaction::start(int comPortNumber, const ParamBlock& block, const RoutingTable& table) {
    // A second start while a read is running is refused without any signal.
    if (running_)
        return false;
    running_ = true;
    // The caller's block and table are copied and filled in place. Rows that no frame covers keep
    // the caller's values until the final zeroing.
    stagedBlock_ = block;
    stagedTable_ = table;
    FrameNumber = 0;
    ReadFrameCount = 1;
    AnnouncedNodeCount = 0;
    NodesAfterFrame1 = 0;
    NodesAfterFrame2 = 0;
    expectedFrame_ = 0;
    firstFrameCount_ = 0;
    bytesReceived_ = 0;
    // Only one byte is expected so far, the node count; takeNodeCount() adds the frame sizes once
    // that count is known.
    bytesExpected_ = 1;
    lastProgress_ = {};
    Q_EMIT message(texts::ReadInProgress);

    if (!openPort(comPortNumber))
        return false;
    // Input() drops anything left in the buffer before the request goes out. A threshold of 1 lets
    // the single node-count byte raise an event on its own.
    port_.Input();
    port_.setRThreshold(1);
    port_.Output(ReadRequest());
    armNoAnswer();
    reportProgress();
    return true;
}

void ReadTransaction::onPortEvent() {
    if (!takeReceiveEvent())
        return;
    if (FrameNumber == 0) {
        takeNodeCount();
        return;
    }
    if (checkAndStoreFrame())
        nextStep();
}

void ReadTransaction::takeNodeCount() {
    const QByteArray s = port_.Input();
    bytesReceived_ += int(s.size());
    // Anything other than exactly one byte ends the read, though the bytes are still counted for
    // progress.
    if (s.size() != 1) {
        fail(QCoreApplication::translate("LinkTexts", "Received %1 byte; expected 1 byte only")
                 .arg(num(s.size())));
        return;
    }
    AnnouncedNodeCount = quint8(s[0]);
    FrameNumber = 1;
    expectedFrame_ = 1;
    bytesExpected_ = 1;
    // The expected total is 1 byte for the node count plus the sizes of frames 1 to 3 for N nodes.
    for (int k = 1; k <= 3; ++k)
        bytesExpected_ += ConfigFrameSize(AnnouncedNodeCount, k);
    // The threshold becomes frame 1's full size, so the next event comes with the whole frame in
    // the buffer; the ACK then asks the modem to send it.
    port_.setRThreshold(ConfigFrameSize(AnnouncedNodeCount, 1));
    port_.Output(QByteArray(1, char(kAck)));
    reportProgress();
}

bool ReadTransaction::checkAndStoreFrame() {
    const QByteArray s = port_.Input();
    const qsizetype n = s.size();
    bytesReceived_ += int(n);
    const int L = FrameLengthField(s);
    // A frame must be its length field plus 3 bytes: 3 leading bytes, L - 2 payload bytes and 2
    // trailing bytes.
    if (n - 3 != L) {
        fail(QCoreApplication::translate("LinkTexts",
                                         "Erroneous data. Received %1 byte; expected %2 byte")
                 .arg(num(n - 3), num(L)));
        return false;
    }
    if (n < kFrameOverhead) {
        // Too short to hold a header and a check: a length of 0 or 1.
        fail(crcError(FrameNumber));
        return false;
    }
    const quint8 h = quint8(s[2]);
    // In the header byte, the low nibble is the frame number and the high nibble the frame count:
    // 0x31 is frame 1 of 3. Both are set before the check so that the CRC message names the frame.
    FrameNumber = h & 0x0F;
    ReadFrameCount = h >> 4;
    if (!FrameCheckMatches(s)) {
        fail(crcError(FrameNumber));
        return false;
    }
    // Frames come in order and all announce the same count, at most three.
    if (FrameNumber != expectedFrame_ || ReadFrameCount < FrameNumber || ReadFrameCount > 3 ||
        (FrameNumber > 1 && ReadFrameCount != firstFrameCount_)) {
        fail(QCoreApplication::translate("LinkTexts",
                                         "Error: received frame %1 of %2, expected frame %3")
                 .arg(num(FrameNumber), num(ReadFrameCount), num(expectedFrame_)));
        return false;
    }
    const QByteArrayView payload = QByteArrayView(s).sliced(3, L - 2);
    const int P = L - 2;
    const int N = AnnouncedNodeCount;
    switch (FrameNumber) {
    case 1: {
        firstFrameCount_ = ReadFrameCount;
        // The first kParamBlockSize payload bytes are the parameter block; whatever follows is
        // routing entries of 11 bytes each.
        if (P < kParamBlockSize) {
            fail(QCoreApplication::translate(
                     "LinkTexts",
                     "Error: the number of byte on the first frame is %1 , less then expected (74)")
                     .arg(num(P)));
            return false;
        }
        std::copy_n(reinterpret_cast<const quint8*>(payload.data()), kParamBlockSize,
                    stagedBlock_.begin());
        // When more frames follow, frame 1 must carry at least 1031 payload bytes; frame 2 has a
        // similar floor of 990 bytes when a third frame follows.
        if (ReadFrameCount > 1 && P < 1031) {
            fail(QCoreApplication::translate("LinkTexts",
                                             "Error: expected %1 frame but the number of byte on "
                                             "the first frame are less then expected (1031)")
                     .arg(num(ReadFrameCount)));
            return false;
        }
        NodesAfterFrame1 = 0;
        if (P > kParamBlockSize) {
            const int R = P - kParamBlockSize;
            // More entries than announced would run past the table.
            if (R % 11 != 0 || R / 11 > N) {
                fail(QCoreApplication::translate(
                    "LinkTexts",
                    "Error: incorrect number of byte for the routing table on first frame"));
                return false;
            }
            storeEntries(0, payload.sliced(kParamBlockSize));
            NodesAfterFrame1 = R / 11;
        }
        break;
    }
    case 2: {
        const int k = P / 11;
        // Entry counts are cumulative. With NodesAfterFrame1 = 90 and N = 100, a second frame of
        // 110 bytes (10 entries) fits, but 121 bytes (11 entries) do not.
        if (NodesAfterFrame1 + k > N || P % 11 != 0) {
            fail(QCoreApplication::translate(
                "LinkTexts",
                "Error: incorrect number of byte for the routing table on second frame"));
            return false;
        }
        if (ReadFrameCount > 2 && P < 990) {
            fail(QCoreApplication::translate("LinkTexts",
                                             "Error: expected %1 frame but the number of byte on "
                                             "the first frame are less then expected (990)")
                     .arg(num(ReadFrameCount)));
            return false;
        }
        storeEntries(NodesAfterFrame1, payload);
        NodesAfterFrame2 = NodesAfterFrame1 + k;
        break;
    }
    case 3: {
        const int k = P / 11;
        if (NodesAfterFrame2 + k > N || P % 11 != 0) {
            fail(QCoreApplication::translate(
                "LinkTexts",
                "Error: incorrect number of byte for the routing table on third frame"));
            return false;
        }
        // Frame 3 must complete the table exactly: with N = 200 and 180 entries after frame 2, it
        // must carry 220 bytes.
        if (NodesAfterFrame2 + k < N) {
            fail(QCoreApplication::translate("LinkTexts",
                                             "Error: expected %1 node but the number of node "
                                             "received is less then expected: %2")
                     .arg(num(N), num(N - NodesAfterFrame2 - k)));
            return false;
        }
        storeEntries(NodesAfterFrame2, payload);
        break;
    }
    default:
        break;
    }
    if (FrameNumber == ReadFrameCount) {
        // Rows from N upward are zeroed, so entries of the caller's table beyond the announced
        // count do not survive the read.
        for (int j = N; j < kRouteCount; ++j)
            stagedTable_[j].fill(0);
    }
    expectedFrame_ = FrameNumber + 1;
    return true;
}

bool ReadTransaction::storeEntries(int first, QByteArrayView bytes) {
    // Only whole entries are stored, and rows past kRouteCount are dropped; the function always
    // returns true.
    const int count = int(bytes.size() / kRouteFields);
    for (int j = 0; j < count && first + j < kRouteCount; ++j) {
        for (int i = 0; i < kRouteFields; ++i)
            stagedTable_.setField(first + j, i, quint8(bytes[j * kRouteFields + i]));
    }
    return true;
}

void ReadTransaction::nextStep() {
    if (FrameNumber == ReadFrameCount) {
        succeed();
        return;
    }
    // A frame the announced count does not call for is still awaited, byte by byte.
    port_.setRThreshold(qMax(1, ConfigFrameSize(AnnouncedNodeCount, FrameNumber + 1)));
    port_.Output(QByteArray(1, char(kAck)));
    reportProgress();
}

void ReadTransaction::succeed() {
    ReadResult result;
    result.status = LinkStatus::Succeeded;
    result.text = texts::ReadSucceeded;
    result.paramBlock = stagedBlock_;
    result.routingTable = stagedTable_;
    result.announcedNodeCount = AnnouncedNodeCount;
    // Setting expected to received makes the progress bar end full even when the byte count
    // differs from the estimate.
    bytesExpected_ = bytesReceived_;
    reportProgress();
    endCommon();
    // The final ACK answers the last frame and goes out after endCommon().
    port_.Output(QByteArray(1, char(kAck)));
    Q_EMIT message(result.text);
    Q_EMIT finished(result);
}

void ReadTransaction::fail(const QString& text, const QString& detail, const PortError& error,
                           bool portLost) {
    Q_EMIT finished(endWithFailure<ReadResult>(text, detail, error, portLost));
}

void ReadTransaction::reportProgress() {
    // The frame count stays 0 until the node count is known.
    const int frameCount =
        AnnouncedNodeCount > 0 || FrameNumber > 0 ? ConfigFrameCount(AnnouncedNodeCount) : 0;
    // While running, the done count includes bytes already in the input buffer, capped at the
    // expected total; the same progress is never emitted twice in a row.
    LinkProgress p{qMin(bytesExpected_, bytesReceived_ + (running_ ? port_.InBufferCount() : 0)),
                   bytesExpected_, expectedFrame_, frameCount};
    if (p == lastProgress_)
        return;
    lastProgress_ = p;
    Q_EMIT progress(p);
}

} // namespace knet7
