#pragma once
// Configuration read: the request 0x03 0x05 0x41, the node-count byte, then one to three
// frames, each fetched with ACK (0x06) and checked; one more ACK after the last. What
// arrives is staged: the caller's parameter block and routing table are replaced only
// by a read that succeeded as a whole (ReadResult carries the new ones).

#include "link/linktransaction.h"
#include "model/paramblock.h"
#include "model/routingtable.h"

namespace knet7 {

struct ReadResult : LinkResult {
    // Valid when ok(): the image to take over.
    ParamBlock paramBlock{};
    RoutingTable routingTable;
    int announcedNodeCount = 0;
};

class ReadTransaction : public LinkTransaction {
    Q_OBJECT
public:
    // The whole read has to end within this time.
    static constexpr int kNoAnswerTimeoutMs = 3000;

    explicit ReadTransaction(CommPort& port, QObject* parent = nullptr);

    // Starts the read; opens the port when it is closed. The staged image starts as a
    // copy of `block` and `table` (the image the caller holds), so routing entries a
    // short last frame does not reach keep their values while entries from the
    // announced count upward are cleared. Returns false when a read is already running,
    // and when the port cannot be opened: that error has then ended the read (finished())
    // before start() returns. cancel() stops without a signal; nothing is applied.
    bool start(int comPortNumber, const ParamBlock& block = {}, const RoutingTable& table = {});

Q_SIGNALS:
    // Error-line texts: "Wait - Reading in progress", then the outcome.
    void finished(const ReadResult& result);

private:
    void onPortEvent() override;
    void takeNodeCount();
    bool checkAndStoreFrame();
    bool storeEntries(int first, QByteArrayView bytes);
    void nextStep();
    void succeed();
    void fail(const QString& text, const QString& detail = {}, const PortError& error = {},
              bool portLost = false) override;
    void reportProgress() override;

    // Transaction state.
    int FrameNumber = 0;
    int ReadFrameCount = 1;
    int AnnouncedNodeCount = 0;
    int NodesAfterFrame1 = 0;
    int NodesAfterFrame2 = 0;
    int expectedFrame_ = 0;
    int firstFrameCount_ = 0;
    int bytesReceived_ = 0;
    int bytesExpected_ = 1;
    LinkProgress lastProgress_;
    ParamBlock stagedBlock_{};
    RoutingTable stagedTable_;
};

} // namespace knet7
