#pragma once

#include <memory>

class ZELBaseRequest;

// The request a button sent, while the quote service waits for its answer.
// The button takes no second tap until the answer has come, or its failure,
// or the request was withdrawn or given up: a tap on a slow server would
// otherwise send (and write) the same thing twice. Nothing needs clearing:
// the request leaves the service's queue on every outcome.
class RequestUnderWay {
public:
    // Whether the request sent last is still waiting for its answer.
    bool isUnderWay() const;
    // Sends the request through the quote service and keeps it as the one
    // under way (one that the service drops unsent never is).
    void send(std::shared_ptr<ZELBaseRequest> request);

private:
    std::weak_ptr<ZELBaseRequest> request_;
};
