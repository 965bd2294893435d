#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <thread>

#include "sim/faultinjector.h"
#include "sim/simprocessor.h"
#include "sim/tcpframeparser.h"

namespace vexo::sim {

// The processor's Wi-Fi side: a TCP server on a loopback address that serves one console at a
// time, cuts its byte stream into frames (0x5A frames and the 518-byte firmware frame), hands
// the payloads to the SimProcessor and answers with 0xA5 frames, through the fault options.
// A second console that connects while one is served is closed at once. Public members may be
// called from any thread; the server runs on a thread of its own.
class SimTcpServer {
  public:
    explicit SimTcpServer(SimProcessor& processor, const FaultOptions& faults = {});
    ~SimTcpServer();
    SimTcpServer(const SimTcpServer&) = delete;
    SimTcpServer& operator=(const SimTcpServer&) = delete;

    // Whether `host` is a loopback address: 127.0.0.0/8, ::1 or "localhost".
    static bool isLoopbackHost(const std::string& host);

    // Listens on host:port and starts serving; port 0 picks a free port (see port()). Returns
    // false, with the reason in `error`, when the host is not a loopback address, the socket
    // cannot be bound, or the server is already running.
    bool start(const std::string& host, uint16_t port, std::string* error = nullptr);

    // Closes the connection and the listening socket and ends the thread. Idempotent.
    void stop();

    // The port listened on (0 before start).
    uint16_t port() const { return port_.load(); }
    bool clientConnected() const { return clientConnected_.load(); }
    uint32_t connectionsAccepted() const { return accepted_.load(); }
    uint32_t connectionsTurnedAway() const { return turnedAway_.load(); }
    // Connections the server closed itself (close-after, restart after an upgrade).
    uint32_t connectionsClosedByServer() const { return closedByServer_.load(); }

    FaultInjector& faults() { return faults_; }

  private:
    void run();
    void serve(int client);
    bool sendAll(int client, std::span<const uint8_t> bytes);
    bool pause(std::chrono::milliseconds duration);
    bool stopping() const;

    SimProcessor& processor_;
    FaultInjector faults_;
    TcpFrameParser parser_;
    int listenFd_ = -1;
    int wakeRead_ = -1;  // readable once stop() has been called
    int wakeWrite_ = -1;
    std::atomic<uint16_t> port_{0};
    std::atomic<bool> clientConnected_{false};
    std::atomic<uint32_t> accepted_{0};
    std::atomic<uint32_t> turnedAway_{0};
    std::atomic<uint32_t> closedByServer_{0};
    std::thread thread_;
};

}  // namespace vexo::sim
