// The progress window: its bar follows the shared per-mille counter, it closes at the first
// tick that finds the counter at 1000 or more, and nothing else closes it.

#include "dialogs/loadpercent.h"

#include <gtest/gtest.h>

#include <QProgressBar>
#include <QPushButton>
#include <memory>

#include "controls/controlids.h"
#include "support/consolewindowrig.h"

namespace vexo::test {
namespace {

class ProgressWindow : public ::testing::Test {
  protected:
    void open(uint64_t start) {
        counter = start;
        window = std::make_unique<ui::CLoadPercent>(
            [this] {
                ++reads;
                return counter;
            },
            nullptr);
        window->open();
    }
    // Waits until the window's timer has read the counter `n` more times.
    bool ticks(int n) {
        const int target = reads + n;
        return waitProcessing([&] { return reads >= target; }, std::chrono::seconds(5));
    }
    QProgressBar* bar() const { return window->bar(); }

    uint64_t counter = 0;
    int reads = 0;
    std::unique_ptr<ui::CLoadPercent> window;
};

TEST_F(ProgressWindow, BarFollowsTheCounterAndIsEmptyAtZero) {
    open(0);
    EXPECT_EQ(bar()->minimum(), 1);
    EXPECT_EQ(bar()->maximum(), 1000);
    ASSERT_TRUE(ticks(1));
    EXPECT_LT(bar()->value(), bar()->minimum()) << "an empty bar";
    counter = 500;
    ASSERT_TRUE(ticks(1));
    EXPECT_EQ(bar()->value(), 500);
    counter = 999;
    ASSERT_TRUE(ticks(1));
    EXPECT_EQ(bar()->value(), 999);
    EXPECT_TRUE(window->isVisible());
    counter = 0;
    ASSERT_TRUE(ticks(1));
    EXPECT_LT(bar()->value(), bar()->minimum());
}

TEST_F(ProgressWindow, NothingButTheCounterClosesIt) {
    open(999);
    ASSERT_TRUE(ticks(1));
    QPushButton* cancel = window->findChild<QPushButton*>();
    ASSERT_NE(cancel, nullptr);
    EXPECT_FALSE(cancel->isEnabled());
    QTest::mouseClick(cancel, Qt::LeftButton);
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        QTest::keyClick(window.get(), key);
    }
    window->close();
    window->reject();
    window->accept();
    ASSERT_TRUE(ticks(2));
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(bar()->value(), 999);
}

TEST_F(ProgressWindow, ClosesAtTheFirstTickOnceTheCounterReachesAThousand) {
    const uint64_t counters[] = {1000, 1001, 65535, uint64_t(1) << 32, ~uint64_t(0)};
    for (uint64_t value : counters) {
        SCOPED_TRACE("counter " + std::to_string(value));
        open(value);
        ASSERT_TRUE(waitProcessing([&] { return !window->isVisible(); }, std::chrono::seconds(5)));
        EXPECT_EQ(reads, 1) << "closed at its first tick";
        EXPECT_EQ(window->result(), QDialog::Accepted);
        // The bar takes the counter's low 32 bits, held within its range.
        if (int(uint32_t(value)) >= 1) {
            EXPECT_EQ(bar()->value(), 1000) << "full before closing";
        }
        reads = 0;
    }
}

TEST_F(ProgressWindow, ClosesWhenATransferReachesTheEnd) {
    open(0);
    for (uint64_t value : {200u, 700u, 1000u}) {
        ASSERT_TRUE(ticks(1));
        EXPECT_TRUE(window->isVisible());
        counter = value;
    }
    EXPECT_TRUE(waitProcessing([&] { return !window->isVisible(); }, std::chrono::seconds(5)));
    EXPECT_EQ(bar()->value(), 1000);
}

// The window opened by the core for a read-back follows the link's counter, stands in front of
// the console and goes away by itself at 1000.
TEST(ProgressWindowOfTheConsole, FollowsTheLinksCounterAndGoesAwayAtTheEnd) {
    ConsoleWindowRig rig;
    ASSERT_TRUE(rig.start());
    rig.core->link().setTransferProgress(0);
    rig.host.openProgressWindow();
    QPointer<ui::CLoadPercent> progress = rig.window->progressWindow();
    ASSERT_NE(progress, nullptr);
    ASSERT_TRUE(waitProcessing([&] { return progress->isVisible(); }));
    EXPECT_TRUE(progress->isModal());
    rig.core->link().setTransferProgress(400);
    ASSERT_TRUE(waitProcessing([&] { return progress->bar()->value() == 400; }));
    QTest::keyClick(progress.data(), Qt::Key_Escape);
    progress->close();
    EXPECT_TRUE(progress->isVisible());
    // A second request while it is open does not stack another window.
    rig.host.openProgressWindow();
    EXPECT_EQ(rig.window->progressWindow(), progress.data());
    rig.core->link().setTransferProgress(1000);
    EXPECT_TRUE(waitProcessing([&] { return progress.isNull(); }))
        << "closed and released once the transfer ended";
    EXPECT_EQ(rig.window->progressWindow(), nullptr);
    EXPECT_TRUE(rig.window->isVisible());
}

}  // namespace
}  // namespace vexo::test
