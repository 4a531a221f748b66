// Kernel start values, the colour table and the palette.
#include "kernel/kernel.h"

#include <QtTest>

using namespace lumorra;

class TestPalette : public QObject {
    Q_OBJECT
private slots:
    void startValues()
    {
        FixedHost host(640, 480);
        Kernel k(host, QStringLiteral("/usr/bin/Lumorra"));
        QCOMPARE(k.ProgramTitle, QStringLiteral("Lumorra"));
        QCOMPARE(k.Language, 1);
        QCOMPARE(k.ColorMode, 1);
        QCOMPARE(k.BorderColor, ColorWhite);
        QCOMPARE(k.BackColor, ColorWhite);
        QCOMPARE(k.FillColor, Pack(255, 255, 255));
        QCOMPARE(k.FillPenStyle, PenStyle::Solid);
        QCOMPARE(k.TextAlignH, 0);
        QCOMPARE(k.TextAlignV, 0);
        for (PackedColor c : k.ColorTable)
            QCOMPARE(c, PackedColor(0));

        // KernelInit puts changed values back and leaves the colour table alone.
        k.Language = 2;
        k.ColorMode = 0;
        k.TextAlignH = 2;
        k.BackColor = 3;
        k.CaptionStatus = QStringLiteral("x");
        k.StatusLeft = QStringLiteral("y");
        k.ColorTable[20] = 0x123456;
        k.KernelInit(QStringLiteral("/x/Demo.exe"));
        QCOMPARE(k.ProgramTitle, QStringLiteral("Demo"));
        QCOMPARE(k.Language, 1);
        QCOMPARE(k.ColorMode, 1);
        QCOMPARE(k.TextAlignH, 0);
        QCOMPARE(k.BackColor, ColorWhite);
        QVERIFY(k.CaptionStatus.isEmpty());
        QVERIFY(k.StatusLeft.isEmpty());
        QCOMPARE(k.ColorTable[20], PackedColor(0x123456));
    }

    void initPaletteOnColourSurface()
    {
        FixedHost host(640, 480);
        Kernel k(host);
        Canvas canvas(50, 50);
        k.DrawCanvas = &canvas;
        k.BackColor = ColorRed;
        k.InitPalette();
        struct Entry { int index; PackedColor colour; } entries[] = {
            {0, Pack(0, 0, 0)},        {1, Pack(0, 0, 160)},    {4, Pack(160, 28, 28)},
            {7, Pack(196, 196, 196)},  {10, Pack(36, 252, 36)}, {12, Pack(252, 40, 40)},
            {13, Pack(176, 0, 252)},   {14, Pack(252, 252, 72)}, {15, Pack(255, 255, 255)},
            {28, Pack(252, 40, 40)},   {31, Pack(252, 252, 252)}, {47, Pack(252, 252, 252)},
            {255, Pack(252, 252, 252)}, {240, Pack(0, 0, 0)},
        };
        for (const Entry& e : entries)
            QVERIFY2(k.ColorTable[size_t(e.index)] == e.colour, qPrintable(QString::number(e.index)));
        QCOMPARE(canvas.pixel(0, 0), Pack(255, 255, 255));  // the last colour written
        QCOMPARE(k.BackColor, ColorWhite);
    }

    void initPaletteOnMonochromeSurface()
    {
        FixedHost host(640, 480);
        Kernel k(host);
        Canvas canvas(16, 16, true);
        k.DrawCanvas = &canvas;
        k.InitPalette();
        for (PackedColor c : k.ColorTable)
            QVERIFY(c == Pack(0, 0, 0) || c == Pack(255, 255, 255));
        QCOMPARE(k.ColorTable[ColorRed], Pack(0, 0, 0));
        QCOMPARE(k.ColorTable[ColorYellow], Pack(255, 255, 255));
        QCOMPARE(k.ColorTable[ColorWhite], Pack(255, 255, 255));
        QCOMPARE(k.ColorTable[ColorDarkGray], Pack(0, 0, 0));
    }

    void setPaletteEntry()
    {
        FixedHost host(640, 480);
        Kernel k(host);
        // Without a surface the requested colour is kept.
        k.SetPaletteEntry(3, 2, 10, 20, 30);
        QCOMPARE(k.ColorTable[3], Pack(20, 40, 60));
        // An index outside the table wraps instead of writing past it.
        k.SetPaletteEntry(256 + 5, 1, 1, 2, 3);
        QCOMPARE(k.ColorTable[5], Pack(1, 2, 3));
        k.SetPaletteEntry(-1, 1, 9, 9, 9);
        QCOMPARE(k.ColorTable[255], Pack(9, 9, 9));

        Canvas mono(4, 4, true);
        k.DrawCanvas = &mono;
        k.SetPaletteEntry(7, 1, 200, 200, 200);
        QCOMPARE(k.ColorTable[7], Pack(255, 255, 255));
        k.SetPaletteEntry(7, 1, 100, 100, 100);
        QCOMPARE(k.ColorTable[7], Pack(0, 0, 0));
    }

    void resetColorTable_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QList<PackedColor>>("expected");  // entries 0..15
        QTest::newRow("colour") << 1
                                << QList<PackedColor>{0x000000, 0xFF0000, 0x008000, 0x800000, 0x0000FF, 0x800080,
                                                      0x000080, 0xC0C0C0, 0x808080, 0xFFFF00, 0x00FF00, 0x008080,
                                                      0x808000, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
        QList<PackedColor> bw(16, 0);
        bw[15] = 0xFFFFFF;
        QTest::newRow("black and white") << 0 << bw;
        QTest::newRow("any non-zero mode is colour") << 2 << QList<PackedColor>{
            0x000000, 0xFF0000, 0x008000, 0x800000, 0x0000FF, 0x800080, 0x000080, 0xC0C0C0,
            0x808080, 0xFFFF00, 0x00FF00, 0x008080, 0x808000, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    }
    void resetColorTable()
    {
        QFETCH(int, mode);
        QFETCH(QList<PackedColor>, expected);
        FixedHost host(640, 480);
        Kernel k(host);
        for (size_t i = 0; i < 256; ++i)
            k.ColorTable[i] = PackedColor(0x010203 * (i + 1)) & 0xFFFFFF;
        const auto before = k.ColorTable;
        k.ColorMode = mode;
        k.ResetColorTable();
        for (int i = 0; i < 16; ++i)
            QCOMPARE(k.ColorTable[size_t(i)], expected[i]);
        for (size_t i = 16; i < 256; ++i)
            QCOMPARE(k.ColorTable[i], before[i]);
        if (mode == 1) {
            QCOMPARE(k.ColorTable[ColorRed], Pack(255, 0, 0));
            QCOMPARE(k.ColorTable[ColorBlue], Pack(0, 0, 255));
        }
    }

    void tableColorWraps()
    {
        FixedHost host(640, 480);
        Kernel k(host);
        k.ColorTable[4] = 0x0000FF;
        k.ColorTable[252] = 0x00FF00;
        QCOMPARE(k.TableColor(4), PackedColor(0x0000FF));
        QCOMPARE(k.TableColor(260), PackedColor(0x0000FF));
        QCOMPARE(k.TableColor(-4), PackedColor(0x00FF00));
        QCOMPARE(k.TableColor(std::numeric_limits<int>::min()), k.ColorTable[0]);
    }

    void backColorAndCursor()
    {
        FixedHost host(640, 480);
        Kernel k(host);
        k.SetBackColor(ColorYellow);
        QCOMPARE(k.BackColor, ColorYellow);
        k.SetTextCursor(-3, 77);
        QCOMPARE(k.TextCursorX, -3);
        QCOMPARE(k.TextCursorY, 77);
    }
};

QTEST_MAIN(TestPalette)
#include "tst_palette.moc"
