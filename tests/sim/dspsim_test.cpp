// vexo_dspsim as a person runs it: a process on a loopback port, stopped by a signal.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/testsupport.h"
#include "tcpconsole.h"

// posix_spawn takes the child's environment explicitly; passing this lets the simulator inherit
// the test's environment.
extern char** environ;

namespace vexo::sim {
namespace {

using vexo::test::hex;
using vexo::test::waitUntil;

// One run of the executable with its standard output on a pipe.
class DspSimProcess {
  public:
    // Starts the executable with `args` after argv[0] and its standard output redirected into a
    // pipe; standard input and error stay the test's. If pipe2 fails the object stays unstarted
    // with no descriptors; if the spawn fails pid_ is -1 but the read end is still kept and closed
    // by the destructor.
    explicit DspSimProcess(std::vector<std::string> args) {
        int out[2];
        // O_CLOEXEC keeps both pipe ends out of the child except the copy dup2 places on stdout,
        // so the child holds no stray descriptors.
        if (::pipe2(out, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        args.insert(args.begin(), VEXO_DSPSIM_PATH);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, VEXO_DSPSIM_PATH, &actions, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        out_ = out[0];
    }

    // Kills and reaps a child whose end waitExit never saw, so a failed assertion mid-test leaves
    // no running process or zombie.
    ~DspSimProcess() {
        if (pid_ > 0 && !exited_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) ::close(out_);
    }

    bool started() const { return pid_ > 0; }

    // The next line of standard output, or nothing by the deadline or at its end.
    std::optional<std::string> readLine(
        std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        // One deadline covers the whole line: the time left is recomputed before each byte, and a
        // poll timeout or error ends with nothing.
        std::string line;
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (true) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            pollfd p{out_, POLLIN, 0};
            if (left.count() <= 0 || ::poll(&p, 1, int(left.count())) <= 0) return std::nullopt;
            char c = 0;
            // A read of 0 bytes means the child closed its stdout; any partial line gathered so
            // far is then dropped.
            if (::read(out_, &c, 1) != 1) return std::nullopt;
            if (c == '\n') return line;
            line += c;
        }
    }

    // The exit status once the process has ended, waiting up to `timeout`.
    std::optional<int> waitExit(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        int status = 0;
        const bool ended =
            waitUntil([&] { return ::waitpid(pid_, &status, WNOHANG) == pid_; }, timeout);
        if (!ended) return std::nullopt;
        exited_ = true;
        return status;
    }

    void signal(int sig) { ::kill(pid_, sig); }

  private:
    pid_t pid_ = -1;
    int out_ = -1;
    bool exited_ = false;
};

// Each signal gets a fresh process; port 0 lets the simulator choose a free port, which the test
// reads back from the first output line.
TEST(DspSimProgram, ServesOnAFreePortAndStopsCleanlyOnSignals) {
    for (int sig : {SIGTERM, SIGINT}) {
        DspSimProcess sim({"--listen", "127.0.0.1:0", "--model", "3"});
        ASSERT_TRUE(sim.started());
        const auto banner = sim.readLine();
        ASSERT_TRUE(banner);
        const auto at = banner->find("127.0.0.1:");
        ASSERT_NE(at, std::string::npos) << *banner;
        const int port = std::stoi(banner->substr(at + 10));
        ASSERT_GT(port, 0);

        test::TcpConsole console;
        ASSERT_TRUE(console.connect(uint16_t(port)));
        // One frame goes out and two reply payloads are awaited; bytes 3 to 5 of the first carry
        // the model text.
        ASSERT_TRUE(console.sendFrame({1, 20}));
        const auto replies = console.readPayloads(2);
        ASSERT_EQ(replies.size(), 2u);
        EXPECT_EQ(hex(std::span(replies[0]).subspan(3, 3)), "56 31 41");  // "V1A": model 3

        sim.signal(sig);
        const auto status = sim.waitExit();
        ASSERT_TRUE(status) << "still running after signal " << sig;
        EXPECT_TRUE(WIFEXITED(*status));
        EXPECT_EQ(WEXITSTATUS(*status), 0);
        // The summary line is read after the process has ended, from output still in the pipe, and
        // must count the one frame sent above.
        const auto summary = sim.readLine();
        ASSERT_TRUE(summary);
        EXPECT_NE(summary->find("1 frames received"), std::string::npos) << *summary;
        EXPECT_TRUE(console.waitClosed());
    }
}

TEST(DspSimProgram, RefusesANonLoopbackAddressAndBadOptions) {
    // Each non-loopback listen address must make the process exit on its own with status 2.
    for (const char* bad : {"192.168.10.254:6000", "0.0.0.0:6000"}) {
        DspSimProcess sim({"--listen", bad});
        ASSERT_TRUE(sim.started());
        const auto status = sim.waitExit();
        ASSERT_TRUE(status);
        EXPECT_EQ(WEXITSTATUS(*status), 2) << bad;
    }
    // The usage text goes to standard output, so its first line can be read from the pipe,
    // followed by a zero exit status.
    DspSimProcess help({"--help"});
    const auto usage = help.readLine();
    ASSERT_TRUE(usage);
    EXPECT_NE(usage->find("Usage: vexo_dspsim"), std::string::npos);
    const auto status = help.waitExit();
    ASSERT_TRUE(status);
    EXPECT_EQ(WEXITSTATUS(*status), 0);
}

}  // namespace
}  // namespace vexo::sim
