// The manual clock that tests put in place of the real one: it moves only when
// told, and a wait jumps just past its deadline.
#include "kernel/clock.h"

#include <QtTest>
#include <chrono>

using namespace lumorra;
using namespace std::chrono_literals;

class TestClock : public QObject {
    Q_OBJECT
private slots:
    void advanceMovesExactly()
    {
        const Clock::TimePoint start(100h);
        ManualClock clock(start);
        QVERIFY(clock.Now() == start);
        QVERIFY(clock.Now() == clock.Now());  // reading does not move it
        clock.Advance(250ns);
        clock.AdvanceMs(3);
        clock.Advance(0ns);
        QCOMPARE((clock.Now() - start).count(), std::chrono::nanoseconds(3ms + 250ns).count());
    }

    void waitPast_data()
    {
        QTest::addColumn<qint64>("deadlineNs");  // relative to the clock's reading
        QTest::addColumn<qint64>("afterNs");     // the reading after the wait
        QTest::newRow("ahead: just past it") << qint64(100'000'000) << qint64(100'000'001);
        QTest::newRow("one ns ahead") << qint64(1) << qint64(2);
        QTest::newRow("now: one ns on") << qint64(0) << qint64(1);
        QTest::newRow("just behind: stays") << qint64(-1) << qint64(0);
        QTest::newRow("long behind: stays") << qint64(-5'000'000'000) << qint64(0);
    }
    void waitPast()
    {
        QFETCH(qint64, deadlineNs);
        QFETCH(qint64, afterNs);
        ManualClock clock;
        const Clock::TimePoint start = clock.Now();
        Clock& asClock = clock;  // as the kernel sees it
        asClock.WaitPast(start + std::chrono::nanoseconds(deadlineNs));
        QCOMPARE((clock.Now() - start).count(), afterNs);
        QVERIFY(clock.Now() > start + std::chrono::nanoseconds(deadlineNs));
    }

    void waitPastNeverGoesBack()
    {
        ManualClock clock;
        const Clock::TimePoint start = clock.Now();
        clock.WaitPast(start + 10ms);
        const Clock::TimePoint reached = clock.Now();
        clock.WaitPast(start + 5ms);  // an earlier deadline after a later one
        QVERIFY(clock.Now() == reached);
        clock.AdvanceMs(1);
        clock.WaitPast(reached);
        QVERIFY(clock.Now() == reached + 1ms);
    }

    void defaultStartLeavesRoomBehind()
    {
        // Tests subtract durations from the start; the default start must allow a day of it.
        ManualClock clock;
        QVERIFY(clock.Now() - 24h > Clock::TimePoint{});
    }
};

QTEST_MAIN(TestClock)
#include "tst_clock.moc"
