// Kernel start values, the colour table and the palette.
#include "kernel/kernel.h"

#include <QtTest>

#include <algorithm>
#include <cmath>

using namespace lumorra;

namespace {

// Entry index set to colour as given (no surface reads it back).
void SetEntry(Kernel& k, int index, PackedColor colour)
{
    k.SetPaletteEntry(index, 1, RedOf(colour), GreenOf(colour), BlueOf(colour));
}

// Whether the first n entries of the colour table are pairwise different.
bool AllDistinct(const Kernel& k, int n)
{
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (k.TableColor(i) == k.TableColor(j))
                return false;
    return true;
}

// Relative luminance of a colour, and the contrast ratio of two (1 to 21).
double Luminance(PackedColor c)
{
    const auto channel = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(RedOf(c)) + 0.7152 * channel(GreenOf(c)) + 0.0722 * channel(BlueOf(c));
}

double Contrast(PackedColor a, PackedColor b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

class TestPalette : public QObject {
    Q_OBJECT
private slots:
    void startValues()
    {
        FixedHost host(640, 480);
        ProgramContext context;
        Kernel k(host, context, QStringLiteral("/usr/bin/Lumorra"));
        QCOMPARE(k.Program().ProgramTitle, QStringLiteral("Lumorra"));
        QCOMPARE(k.Language(), Language::German);
        QCOMPARE(k.ColorMode(), 1);
        QCOMPARE(k.Fill().BorderColor(), ColorWhite);
        QCOMPARE(k.BackColor(), ColorWhite);
        QCOMPARE(k.Fill().Color(), Pack(255, 255, 255));
        QCOMPARE(k.Fill().BorderStyle(), PenStyle::Solid);
        QCOMPARE(k.Text().HorizontalAlign(), AlignH::Left);
        QCOMPARE(k.Text().VerticalAlign(), AlignV::Bottom);
        QCOMPARE(k.Text().CursorX(), 0);
        QCOMPARE(k.Text().CursorY(), 0);
        for (PackedColor c : k.Palette().Entries())
            QCOMPARE(c, PackedColor(0));

        // KernelInit puts changed values back and leaves the colour table
        // and the text cursor alone.
        k.SetLanguage(Language::English);
        k.SetColorMode(0);
        k.SetTextAlign(AlignH::Right, AlignV::Top);
        k.SetTextCursor(12, 34);
        k.SetFill(100, ColorRed, ColorRed);  // black, no border: all three change
        k.SetBackColor(3);
        k.Program().Status.SetCaption(QStringLiteral("x"));
        k.Program().Status.SetLeft(QStringLiteral("y"));
        SetEntry(k, 20, 0x123456);
        k.KernelInit(QStringLiteral("/x/Demo.exe"));
        QCOMPARE(k.Program().ProgramTitle, QStringLiteral("Demo"));
        QCOMPARE(k.Language(), Language::German);
        QCOMPARE(k.ColorMode(), 1);
        QCOMPARE(k.Text().HorizontalAlign(), AlignH::Left);
        QCOMPARE(k.Text().VerticalAlign(), AlignV::Bottom);
        QCOMPARE(k.Text().CursorX(), 12);
        QCOMPARE(k.Text().CursorY(), 34);
        QCOMPARE(k.Fill().Color(), Pack(255, 255, 255));
        QCOMPARE(k.Fill().BorderColor(), ColorWhite);
        QCOMPARE(k.Fill().BorderStyle(), PenStyle::Solid);
        QCOMPARE(k.BackColor(), ColorWhite);
        QVERIFY(k.Program().Status.Caption().isEmpty());
        QVERIFY(k.Program().Status.Left().isEmpty());
        QCOMPARE(k.TableColor(20), PackedColor(0x123456));
    }

    void initPaletteOnColourSurface()
    {
        FixedHost host(640, 480);
        ProgramContext context;
        Kernel k(host, context);
        Canvas canvas(50, 50);
        k.AttachSurface(&canvas);
        k.SetBackColor(ColorRed);
        k.InitPalette();
        QVERIFY(AllDistinct(k, 16));
        QCOMPARE(k.TableColor(ColorBlack), Pack(0, 0, 0));
        QCOMPARE(k.TableColor(ColorWhite), Pack(255, 255, 255));
        // Beyond the sixteen the built-in colours repeat; white's repeats are
        // the palette's own white, a shade below the pure one.
        for (int i = 16; i < 256; ++i) {
            const PackedColor c = k.TableColor(i);
            if (i % 16 == ColorWhite)
                QVERIFY2(RedOf(c) >= 250 && GreenOf(c) >= 250 && BlueOf(c) >= 250, qPrintable(QString::number(i)));
            else
                QVERIFY2(c == k.TableColor(i % 16), qPrintable(QString::number(i)));
        }
        QCOMPARE(canvas.pixel(0, 0), Pack(255, 255, 255));  // the last colour written
        QCOMPARE(k.BackColor(), ColorWhite);
    }

    // The colours the pictures rely on, as drawn pixels show them: the light
    // rays yellow, the outline red, the header white, on a black background.
    void anchorColours_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("look");  // red, green, blue: H high, L low
        QTest::newRow("light rays") << ColorYellow << "HHL";
        QTest::newRow("outline") << ColorLightRed << "HLL";
        QTest::newRow("header") << ColorWhite << "HHH";
        QTest::newRow("background") << ColorBlack << "LLL";
    }
    void anchorColours()
    {
        QFETCH(int, index);
        QFETCH(QString, look);
        FixedHost host(40, 40);
        ProgramContext context;
        Kernel k(host, context);
        Canvas canvas(40, 40);
        k.AttachSurface(&canvas);
        k.SetDisplaySize(40, 40);
        k.InitPalette();
        // As a run starts: the surface cleared with the palette's black.
        QVERIFY(canvas.pixel(20, 5) != Pack(0, 0, 0));
        host.SetWindowColor(k.TableColor(ColorBlack));
        k.ClearGraphics();
        if (index != ColorBlack)
            k.DrawLine(0, 20, 39, 20, index);
        const PackedColor c = canvas.pixel(20, 20);
        const int channels[] = {RedOf(c), GreenOf(c), BlueOf(c)};
        for (int i = 0; i < 3; ++i) {
            if (look[i] == QLatin1Char('H'))
                QVERIFY2(channels[i] >= 200, qPrintable(QString::number(c, 16)));
            else
                QVERIFY2(channels[i] <= 80, qPrintable(QString::number(c, 16)));
        }
        // Nothing but the line is drawn: the rest stays black.
        QCOMPARE(canvas.pixel(20, 5), Pack(0, 0, 0));
    }

    void initPaletteOnMonochromeSurface()
    {
        FixedHost host(640, 480);
        ProgramContext context;
        Kernel k(host, context);
        Canvas canvas(16, 16, true);
        k.AttachSurface(&canvas);
        k.InitPalette();
        for (PackedColor c : k.Palette().Entries())
            QVERIFY(c == Pack(0, 0, 0) || c == Pack(255, 255, 255));
        QCOMPARE(k.TableColor(ColorRed), Pack(0, 0, 0));
        QCOMPARE(k.TableColor(ColorYellow), Pack(255, 255, 255));
        QCOMPARE(k.TableColor(ColorWhite), Pack(255, 255, 255));
        QCOMPARE(k.TableColor(ColorDarkGray), Pack(0, 0, 0));
    }

    void setPaletteEntry()
    {
        FixedHost host(640, 480);
        ProgramContext context;
        Kernel k(host, context);
        // Without a surface the requested colour is kept.
        k.SetPaletteEntry(3, 2, 10, 20, 30);
        QCOMPARE(k.TableColor(3), Pack(20, 40, 60));
        // An index outside the table wraps instead of writing past it.
        k.SetPaletteEntry(256 + 5, 1, 1, 2, 3);
        QCOMPARE(k.TableColor(5), Pack(1, 2, 3));
        k.SetPaletteEntry(-1, 1, 9, 9, 9);
        QCOMPARE(k.TableColor(255), Pack(9, 9, 9));

        Canvas mono(4, 4, true);
        k.AttachSurface(&mono);
        k.SetPaletteEntry(7, 1, 200, 200, 200);
        QCOMPARE(k.TableColor(7), Pack(255, 255, 255));
        k.SetPaletteEntry(7, 1, 100, 100, 100);
        QCOMPARE(k.TableColor(7), Pack(0, 0, 0));
    }

    void resetColorTable_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("colour") << 1;
        QTest::newRow("black and white") << 0;
        QTest::newRow("any non-zero mode is colour") << 2;
    }
    void resetColorTable()
    {
        QFETCH(int, mode);
        FixedHost host(640, 480);
        ProgramContext context;
        Kernel k(host, context);
        for (int i = 0; i < 256; ++i)
            SetEntry(k, i, PackedColor(0x010203 * (i + 1)) & 0xFFFFFF);
        const auto before = k.Palette().Entries();
        k.SetColorMode(mode);
        k.ResetColorTable();
        // Only the sixteen named colours are set.
        for (int i = 16; i < 256; ++i)
            QCOMPARE(k.TableColor(i), before[std::size_t(i)]);
        QCOMPARE(k.TableColor(ColorWhite), Pack(255, 255, 255));
        if (mode == 0) {
            for (int i = 0; i < 15; ++i)
                QCOMPARE(k.TableColor(i), Pack(0, 0, 0));
            return;
        }
        QVERIFY(AllDistinct(k, 16));
        QCOMPARE(k.TableColor(ColorBlack), Pack(0, 0, 0));
        QCOMPARE(k.TableColor(ColorRed), Pack(255, 0, 0));
        QCOMPARE(k.TableColor(ColorBlue), Pack(0, 0, 255));
        QCOMPARE(k.TableColor(ColorYellow), Pack(255, 255, 0));
    }

    void printPaletteIsInkOnPaper()
    {
        FixedHost host(40, 30);   // a black window
        ProgramContext context;
        Kernel k(host, context);
        Canvas canvas(40, 30, true);
        k.AttachSurface(&canvas);
        k.SetDisplaySize(40, 30);
        k.SetColorMode(0);
        k.InitPrintPalette();
        // What the picture draws black is paper, every other colour ink, in every repeat of the sixteen.
        for (int i = 0; i < 256; ++i)
            QCOMPARE(k.TableColor(i), i % 16 == ColorBlack ? Pack(255, 255, 255) : Pack(0, 0, 0));

        // Cleared, the surface is paper whatever the window's colour.
        canvas.setPixel(5, 5, Pack(0, 0, 0));
        k.ClearGraphics();
        QCOMPARE(canvas.pixel(5, 5), Pack(255, 255, 255));
        // A fill of no intensity (the camera's box, the legend's) is paper, any other the colour's ink.
        k.SetFill(0, ColorWhite, ColorWhite);
        QCOMPARE(k.Fill().Color(), Pack(255, 255, 255));
        k.SetFill(255, ColorYellow, ColorYellow);
        QCOMPARE(k.Fill().Color(), Pack(0, 0, 0));
        k.SetFill(128, ColorLightGray, ColorLightGray);
        QCOMPARE(k.Fill().Color(), Pack(0, 0, 0));

        // In colour both stay as they were: the window's colour, scaled fills.
        k.SetColorMode(1);
        k.ResetColorTable();
        k.ClearGraphics();
        QCOMPARE(canvas.pixel(5, 5), Pack(0, 0, 0));
        k.SetFill(0, ColorWhite, ColorWhite);
        QCOMPARE(k.Fill().Color(), Pack(0, 0, 0));
        k.SetFill(100, ColorWhite, ColorWhite);
        QCOMPARE(k.Fill().Color(), Pack(115, 115, 115));
    }

    void switchingBackToColourRestoresTheColours()
    {
        FixedHost host(640, 480);
        ProgramContext context;
        Kernel k(host, context);
        k.ResetColorTable();
        const auto colour = k.Palette().Entries();
        k.SetColorMode(0);
        k.ResetColorTable();
        QVERIFY(k.Palette().Entries() != colour);
        k.SetColorMode(1);
        k.ResetColorTable();
        QVERIFY(k.Palette().Entries() == colour);
    }

    void tableColorWraps()
    {
        FixedHost host(640, 480);
        ProgramContext context;
        Kernel k(host, context);
        SetEntry(k, 4, 0x0000FF);
        SetEntry(k, 252, 0x00FF00);
        QCOMPARE(k.TableColor(4), PackedColor(0x0000FF));
        QCOMPARE(k.TableColor(260), PackedColor(0x0000FF));
        QCOMPARE(k.TableColor(-4), PackedColor(0x00FF00));
        QCOMPARE(k.TableColor(std::numeric_limits<int>::min()), k.TableColor(0));
    }

    void backColorAndCursor()
    {
        FixedHost host(640, 480);
        ProgramContext context;
        Kernel k(host, context);
        k.SetBackColor(ColorYellow);
        QCOMPARE(k.BackColor(), ColorYellow);
        k.SetTextCursor(-3, 77);
        QCOMPARE(k.Text().CursorX(), -3);
        QCOMPARE(k.Text().CursorY(), 77);
    }

    // Today's colours read on their page: every entry but the page's own
    // (0, and every 16th) has a contrast ratio (WCAG's, from relative
    // luminance) of at least 3 against it, and light's page is white; a clear and a fill of intensity 0 give
    // the page, full intensity the colour itself.
    void todayColoursReadOnTheirPage_data()
    {
        QTest::addColumn<bool>("light");
        QTest::newRow("modern") << false;
        QTest::newRow("light") << true;
    }
    void todayColoursReadOnTheirPage()
    {
        QFETCH(bool, light);
        FixedHost host(40, 30, 0, Pack(0, 0, 0));
        ProgramContext context;
        Kernel k(host, context);
        Canvas canvas(40, 30);
        k.AttachSurface(&canvas);
        k.SetDisplaySize(40, 30);
        k.InitPalette();
        k.InitTodayPalette(light);
        const PackedColor page = k.TableColor(ColorBlack);
        if (light)
            QCOMPARE(page, Pack(255, 255, 255));
        else
            QVERIFY(Luminance(page) < 0.05);
        for (int i = 1; i < 256; ++i)
            if (i % 16 != ColorBlack)
                QVERIFY2(Contrast(k.TableColor(i), page) >= 3.0, qPrintable(QStringLiteral("entry %1").arg(i)));
        QCOMPARE(k.TableColor(16 + ColorYellow), k.TableColor(ColorYellow));

        k.ClearGraphics();
        QCOMPARE(canvas.pixel(39, 29), page);
        k.SetFill(0, ColorWhite, ColorWhite);
        QCOMPARE(k.Fill().Color(), page);
        k.SetFill(255, ColorYellow, ColorYellow);
        QCOMPARE(k.Fill().Color(), k.TableColor(ColorYellow));
        // The classic palette again: the window's colour is cleared to.
        k.InitPalette();
        k.ClearGraphics();
        QCOMPARE(canvas.pixel(39, 29), Pack(0, 0, 0));
    }
};

QTEST_MAIN(TestPalette)
#include "tst_palette.moc"
