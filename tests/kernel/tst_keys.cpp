// The key queue, the millisecond wait and the file probe.

#include "kernel/kernel.h"
#include "kernel/files.h"

#include <QtTest>
#include <QTemporaryDir>

#include "../unblock.h"

#include <chrono>
#include <sys/stat.h>

using namespace lumorra;

// Exercises the kernel's key queue, its WaitMs and the FileReadable probe. The queue and wait
// tests each build their own host, context and Kernel, so no key or clock setting carries over
// from one to the next. The probe's table-driven test works on files_, which initTestCase fills;
// Qt Test runs that slot before the tests, wherever it is declared. The two remaining probe tests
// change permissions or times and therefore use folders of their own.
class TestKeys : public QObject {
    Q_OBJECT
private slots:
    void readKeyCodeInOrder();
    void keyWaitingRemovesNothing();
    void queueKeyStopsAt255();
    void allCodesPassUnchanged();

    void waitMsLasts_data();
    void waitMsLasts();
    void waitMsNegativeReturns();

    void initTestCase();
    void fileReadable_data();
    void fileReadable();
    void fileReadableRefusesUnreadableFile();
    void fileReadableLeavesFileAlone();

private:
    QTemporaryDir files_;  // one of each kind of directory entry
};

void TestKeys::readKeyCodeInOrder()
{
    FixedHost host(640, 480);
    ProgramContext context;
    Kernel k(host, context);
    // An empty queue reads as 0, and 0 can also be a queued code, so KeyWaiting is asked as well
    // to tell the two apart.
    QCOMPARE(k.ReadKeyCode(), 0);
    QVERIFY(!k.KeyWaiting());
    QVERIFY(k.QueueKey('e'));
    QVERIFY(k.QueueKey(23));
    QCOMPARE(k.ReadKeyCode(), int('e'));
    QCOMPARE(k.ReadKeyCode(), 23);
    QCOMPARE(k.ReadKeyCode(), 0);
    QVERIFY(!k.KeyWaiting());
}

void TestKeys::keyWaitingRemovesNothing()
{
    FixedHost host(640, 480);
    ProgramContext context;
    Kernel k(host, context);
    QVERIFY(!k.KeyWaiting());
    k.QueueKey('+');
    QVERIFY(k.KeyWaiting());
    QVERIFY(k.KeyWaiting());
    // Pending shows the queued bytes without taking them: the '+' is still there for ReadKeyCode
    // below.
    QCOMPARE(k.Keys().Pending(), QByteArray("+"));
    QCOMPARE(k.ReadKeyCode(), int('+'));
    QVERIFY(!k.KeyWaiting());
}

void TestKeys::queueKeyStopsAt255()
{
    FixedHost host(640, 480);
    ProgramContext context;
    Kernel k(host, context);
    // The codes run from 1 to 200 and then from 1 to 55, never 0, so the 1 read back below cannot
    // be mistaken for an empty queue.
    for (int i = 0; i < 255; ++i)
        QVERIFY(k.QueueKey(static_cast<unsigned char>(i % 200 + 1)));
    // The 256th key is refused and leaves the queue as it was: the count stays 255 and the oldest
    // key, 1, is still the next one read.
    QVERIFY(!k.QueueKey('x'));
    QCOMPARE(k.Keys().Count(), 255);
    QCOMPARE(k.ReadKeyCode(), 1);
    // One taken, one more fits, at the end.
    QVERIFY(k.QueueKey('x'));
    QVERIFY(!k.QueueKey('y'));
    QCOMPARE(k.Keys().Count(), 255);
    // The last byte is the 'x' accepted after the read, so the refused 'y' has replaced nothing.
    QCOMPARE(static_cast<unsigned char>(k.Keys().Pending().back()), static_cast<unsigned char>('x'));
}

void TestKeys::allCodesPassUnchanged()
{
    // Codes above 127 must not come back negative, and 0 is a code like any other.
    FixedHost host(640, 480);
    ProgramContext context;
    Kernel k(host, context);
    // Held in a signed char, 255 would come back as -1 and 128 as -128.
    for (int c : {255, 128, 200, 0, 1})
        k.QueueKey(static_cast<unsigned char>(c));
    QCOMPARE(k.ReadKeyCode(), 255);
    QCOMPARE(k.ReadKeyCode(), 128);
    QCOMPARE(k.ReadKeyCode(), 200);
    // The next code is the queued 0, which ReadKeyCode alone could not tell from an empty queue.
    QVERIFY(k.KeyWaiting());
    QCOMPARE(k.ReadKeyCode(), 0);
    QCOMPARE(k.ReadKeyCode(), 1);
    QVERIFY(!k.KeyWaiting());
}

void TestKeys::waitMsLasts_data()
{
    QTest::addColumn<int>("ms");
    QTest::newRow("0") << 0;
    QTest::newRow("1") << 1;
    QTest::newRow("15") << 15;
    QTest::newRow("100") << 100;
}

void TestKeys::waitMsLasts()
{
    // On the kernel's clock: the wait returns only once more than ms have passed.
    QFETCH(int, ms);
    FixedHost host(640, 480);
    ProgramContext context;
    Kernel k(host, context);
    ManualClock clock;
    k.SetClock(clock);
    const auto start = clock.Now();
    k.WaitMs(ms);
    // Nothing in the test moves the clock, so the time measured is what the wait itself let pass.
    // The bound is strict: even a wait of 0 must advance the clock, and the next check allows at
    // most one microsecond beyond ms.
    QVERIFY(clock.Now() - start > std::chrono::milliseconds(ms));
    QVERIFY(clock.Now() - start <= std::chrono::milliseconds(ms) + std::chrono::microseconds(1));
}

void TestKeys::waitMsNegativeReturns()
{
    // A negative wait returns at once: no time passes on the clock.
    FixedHost host(640, 480);
    ProgramContext context;
    Kernel k(host, context);
    ManualClock clock;
    k.SetClock(clock);
    const auto start = clock.Now();
    k.WaitMs(-1);
    // This is the smallest int, written as a difference because 2147483648 does not fit in an int.
    // It has no positive counterpart, so negating it would overflow.
    k.WaitMs(-2147483647 - 1);
    QCOMPARE(clock.Now(), start);
}

void TestKeys::initTestCase()
{
    QVERIFY(files_.isValid());
    auto write = [this](const char* name, const QByteArray& contents) {
        QFile f(files_.filePath(QString::fromLatin1(name)));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(contents);
    };
    write("Lumorra.txt", "Zeile 1\nZeile 2\n");
    write("leer.txt", "");
    write("eLumorra.txt", "Zeile 1\n");
    // The permissions are taken away only after writing, since the file could not be opened for
    // writing afterwards. A probe that asked for write access would fail on this file.
    QVERIFY(QFile::setPermissions(files_.filePath(QStringLiteral("eLumorra.txt")),
                                  QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    QVERIFY(QDir(files_.path()).mkdir(QStringLiteral("Ordner.txt")));
    // A FIFO named like the information file: opening it for reading would wait for a writer.
    QCOMPARE(::mkfifo(QFile::encodeName(files_.filePath(QStringLiteral("fifo.txt"))).constData(), 0644), 0);
    QVERIFY(QFile::link(files_.filePath(QStringLiteral("Lumorra.txt")), files_.filePath(QStringLiteral("link.txt"))));
    QVERIFY(QFile::link(files_.filePath(QStringLiteral("fifo.txt")), files_.filePath(QStringLiteral("link-fifo.txt"))));
    // The target is never created, so this link dangles; making a symbolic link does not need its
    // target to exist.
    QVERIFY(QFile::link(files_.filePath(QStringLiteral("fehlt.txt")), files_.filePath(QStringLiteral("link-fehlt.txt"))));
}

void TestKeys::fileReadable_data()
{
    QTest::addColumn<QString>("name");  // relative to the fixture folder unless absolute
    QTest::addColumn<bool>("readable");
    QTest::newRow("file") << "Lumorra.txt" << true;
    QTest::newRow("empty file") << "leer.txt" << true;
    QTest::newRow("read-only file") << "eLumorra.txt" << true;
    QTest::newRow("link to a file") << "link.txt" << true;
    QTest::newRow("empty name") << "" << false;
    QTest::newRow("missing file") << "fehlt.txt" << false;
    QTest::newRow("folder") << "Ordner.txt" << false;
    QTest::newRow("FIFO") << "fifo.txt" << false;
    QTest::newRow("link to a FIFO") << "link-fifo.txt" << false;
    QTest::newRow("dangling link") << "link-fehlt.txt" << false;
    // The device can be opened for reading, so a successful open is not enough for a yes: the kind
    // of entry counts too.
    QTest::newRow("character device") << "/dev/null" << false;
}

void TestKeys::fileReadable()
{
    QFETCH(QString, name);
    QFETCH(bool, readable);
    // An empty name is passed on as it is, because joining it to the folder would probe the
    // folder's own path instead.
    const QString path = name.isEmpty() || QDir::isAbsolutePath(name) ? name : files_.filePath(name);
    // An empty result means that the probe was still blocked, as it would be when opening a FIFO
    // that has no writer; the row then fails instead of hanging the run.
    const std::optional<bool> probe = WithoutWaitingOn(path, [path] { return FileReadable(path); });
    if (!probe)
        QFAIL("FileReadable blocked on opening the file");
    QCOMPARE(*probe, readable);
    // The dangling link points at this name, so an open that creates files would make it through
    // the link as well.
    QVERIFY(!QFile::exists(files_.filePath(QStringLiteral("fehlt.txt"))));  // nothing created
}

void TestKeys::fileReadableRefusesUnreadableFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString locked = dir.filePath(QStringLiteral("gesperrt.txt"));
    { QFile f(locked); QVERIFY(f.open(QIODevice::WriteOnly)); }
    QVERIFY(QFile::setPermissions(locked, QFile::WriteOwner));
    // Root (and anyone allowed to override permissions) may open it all the same.
    if (QFile probe(locked); probe.open(QIODevice::ReadOnly))
        QSKIP("this user may read files without read permission, so the refusal cannot be seen");
    QVERIFY(!FileReadable(locked));
}

void TestKeys::fileReadableLeavesFileAlone()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString name = dir.filePath(QStringLiteral("bild.bmp"));
    QFile f(name);
    QVERIFY(f.open(QIODevice::ReadWrite));
    f.write("BM-contents");
    // Flushed before the time is set, or the buffered bytes would be written on close and replace
    // the past time.
    QVERIFY(f.flush());
    // A time in the past that any write would replace, so no waiting is needed.
    const QDateTime past = QDateTime::currentDateTimeUtc().addDays(-3);
    QVERIFY(f.setFileTime(past, QFileDevice::FileModificationTime));
    f.close();
    // Read back from the file rather than taken from past, because a file system may store times
    // more coarsely than QDateTime does.
    const QDateTime modified = QFileInfo(name).lastModified();
    QVERIFY(FileReadable(name));
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("BM-contents"));
    QCOMPARE(QFileInfo(name).lastModified(), modified);
}

QTEST_MAIN(TestKeys)
#include "tst_keys.moc"
