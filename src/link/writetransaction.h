#pragma once
// Configuration write: the parameter block and the used routing entries (up to the first
// free one) in one to three frames, each acknowledged by the radio modem with 0x06 0x0D
// within 4000 ms before the next is sent.

#include "link/linktransaction.h"
#include "model/paramblock.h"
#include "model/routingtable.h"

#include <QList>

namespace knet7 {

class WriteTransaction : public LinkTransaction {
    Q_OBJECT
public:
    // Allowed for the acknowledge of each frame; re-armed for every frame.
    static constexpr int kNoAnswerTimeoutMs = 4000;
    explicit WriteTransaction(CommPort& port, QObject* parent = nullptr);

    // Sends `block` (packed by the caller, checksum included) and the used entries of
    // `table`; opens the port when it is closed. Returns false when a write is already
    // running, and when the port cannot be opened: that error has then ended the write
    // (finished()) before start() returns. cancel() stops without a signal; no further
    // frame is sent.
    bool start(int comPortNumber, const ParamBlock& block, const RoutingTable& table);

    // The frames of the current (or last) write.
    const QList<QByteArray>& frames() const { return frames_; }

Q_SIGNALS:
    // Error-line texts: "Wait - Writing in progress" for each frame, then the outcome.
    void finished(const LinkResult& result);

private:
    void sendFrame();
    void onPortEvent() override;
    void succeed();
    void fail(const QString& text, const QString& detail = {}, const PortError& error = {},
              bool portLost = false) override;
    void reportProgress() override;

    int FrameNumber = 1;
    int WriteFrameCount = 1;
    QList<QByteArray> frames_;
    int bytesAcknowledged_ = 0;
    int bytesTotal_ = 0;
    LinkProgress lastProgress_;
};

} // namespace knet7
