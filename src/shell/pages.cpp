/*
 * Puts text in front of the picture in two ways. The information page is a box drawn on a canvas
 * of its own, so the picture beneath it is not touched. A text page is written straight onto the
 * kernel's surface, and its lines, start position and scroll position live in TextPageState:
 * ShowTextFile fills that state and draws, ScrollTextPage draws again from it, and DismissTextPage
 * ends it. While a text page is up, the program's InfoText is empty and its real value waits in
 * SavedInfoText, so a page that was shown has to be dismissed to bring it back.
 */
#include "shell/pages.h"

#include "kernel/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>

namespace lumorra {

QStringList SplitInfoText(const QString& infoText)
{
    QStringList lines;
    QString rest = infoText;
    qsizetype p = rest.indexOf(QLatin1Char('&')) + 1;  // counted from 1, 0 when none
    while (p > 0) {
        // With "A & B" the sign gives p = 3: left(1) keeps "A", and removing p + 1 = 4 characters
        // leaves "B". In "A & & B" the second round starts on "& B" with p = 1, where p - 2 is
        // negative and max turns it into an empty line.
        lines.append(rest.left(std::max<qsizetype>(0, p - 2)));
        rest.remove(0, p + 1);
        p = rest.indexOf(QLatin1Char('&')) + 1;
    }
    lines.append(rest);
    return lines;
}

// A height of 15 gives 16.5 and so 16; 25 gives 27.5 and so 28, under the default rounding mode.
int InfoLineHeight(int maxHeight)
{
    // Exactly maxHeight * 11 / 10; a half only when maxHeight * 11 ends in 5.
    return int(std::nearbyint(maxHeight * 11 / 10.0));
}

CanvasFont InfoPageFont()
{
    CanvasFont font;
    font.name = QStringLiteral("Times New Roman");
    font.size = 17;  // 17 pt is 23 pixels at 96 dpi
    font.bold = true;
    font.color = Pack(255, 0, 0);
    return font;
}

InfoPage DrawInformationPage(Kernel& k, QSize client)
{
    InfoPage page;
    if (k.Program().InfoText.isEmpty())
        return page;
    page.lines = SplitInfoText(k.Program().InfoText);

    // Measure in the page's font on a scratch surface; the box gets its own
    // surface of the measured size.
    Canvas measure(1, 1);
    measure.font = InfoPageFont();
    int maxWidth = 0, maxHeight = 0;
    for (const QString& line : page.lines) {
        maxWidth = std::max(maxWidth, measure.textWidth(line));
        maxHeight = std::max(maxHeight, measure.textHeight(line));
    }
    page.lineHeight = InfoLineHeight(maxHeight);
    // 50 pixels stay free on either side of the widest line.
    const int width = maxWidth + 100;
    const int height = int(page.lines.size() + 2) * page.lineHeight;
    // Centred in the client; a box larger than the client gets a negative left or top.
    page.geometry = QRect((client.width() - width) / 2, (client.height() - height) / 2, width, height);
    page.canvas = std::make_unique<Canvas>(std::max(1, width), std::max(1, height));
    page.canvas->font = measure.font;

    // The fill calls draw on whatever surface is attached, so the box's canvas takes that place
    // for them and the earlier surface is attached again at the end.
    Canvas* const remembered = k.Surface();
    k.AttachSurface(page.canvas.get());
    k.SetFill(255, ColorWhite, ColorRed);
    k.FillBar(0, 0, width - 1, height - 1);
    for (qsizetype i = 0; i < page.lines.size(); ++i) {
        const int w = page.canvas->textWidth(page.lines[i]);
        page.canvas->textOut((width - w) / 2, int(i) * page.lineHeight + 15, page.lines[i]);
    }
    k.AttachSurface(remembered);
    return page;
}

QString LocateTextFile(const QString& fileName, const QString& dataFolder)
{
    if (fileName.isEmpty())
        return QString();
    if (FileReadable(fileName))
        return fileName;
    if (QFileInfo(fileName).isAbsolute() || dataFolder.isEmpty())
        return QString();
    const QString path = QDir(dataFolder).filePath(fileName);
    return FileReadable(path) ? QDir::cleanPath(path) : QString();
}

QStringList ReadTextLines(const QString& path)
{
    QFile file;
    QString reason;
    if (!OpenRegularFile(file, path, &reason))
        throw Error(QStringLiteral("%1 cannot be opened: %2").arg(path, reason).toStdString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Error(QStringLiteral("%1 cannot be read: %2").arg(path, file.errorString()).toStdString());

    QStringDecoder utf8(QStringDecoder::Utf8);
    // decode only returns a proxy, and the assignment to a QString does the decoding, so hasError
    // means something only after this line.
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);

    // An empty file splits into one empty string, which is dropped again, so it has no lines.
    QStringList lines = text.split(QLatin1Char('\n'));
    // A line end after the last line does not start another one.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return lines;
}

void ShowTextFile(Kernel& k, TextPageState& state, const QString& fileName, int fontSize)
{
    const QString path = LocateTextFile(fileName);
    if (path.isEmpty() || k.Surface() == nullptr)
        return;
    // Read before any state changes: when this raises Error, InfoText and the page state are still
    // as they were.
    const QStringList lines = ReadTextLines(path);
    state.SavedInfoText = k.Program().InfoText;
    k.Program().InfoText.clear();
    state.Lines = lines;
    state.FontSize = fontSize;
    state.Cursor = QPoint(k.Text().CursorX(), k.Text().CursorY());
    state.FirstLine = 0;
    DrawTextPage(k, state);
    state.TextPageShown = true;
}

void DrawTextPage(Kernel& k, TextPageState& state)
{
    if (k.Surface() == nullptr)
        return;
    const int pointSize = k.Surface()->font.size;
    const QString fontName = k.Surface()->font.name;
    k.SetFill(255, ColorWhite, ColorWhite);
    k.FillBar(0, 0, k.ScreenWidth(), k.ScreenHeight());
    // The name is set before the size, and CharHeight is read after both, because the rows are
    // counted in the page's own character cell.
    k.Surface()->font.name = QStringLiteral("Courier");
    k.SetTextAlign(AlignH::Left, AlignV::Bottom);
    k.SetFontSize(state.FontSize);
    // The lines below the empty first one that end on the drawing area.
    state.RowsShown = std::max(1, (k.ScreenHeight() - state.Cursor.y()) / std::max(1, k.CharHeight()));
    // With 100 lines and 29 rows the last possible first line is 71; a page that fits as a whole
    // stays at 0.
    state.FirstLine = std::clamp(state.FirstLine, 0, std::max(0, int(state.Lines.size()) - state.RowsShown));
    k.SetTextCursor(state.Cursor.x(), state.Cursor.y());
    k.WriteTextLine(QString());  // the page begins one line below the text cursor
    const int end = std::min(int(state.Lines.size()), state.FirstLine + state.RowsShown + 1);
    for (int i = state.FirstLine; i < end; ++i)
        k.WriteTextLine(state.Lines[i]);

    // The window's font and its character cell come back, so the pictures
    // after the page keep the line spacing they are drawn with when no page
    // was shown (started with a language, or off-screen).
    k.Surface()->font.name = fontName;
    k.SetFontSize(pointSize);
}

bool ScrollTextPage(Kernel& k, TextPageState& state, int firstLine)
{
    if (!state.TextPageShown)
        return false;
    const int before = state.FirstLine;
    state.FirstLine = firstLine;
    DrawTextPage(k, state);
    // The draw has clamped FirstLine, so asking for 72 where 71 is the last gives false, although
    // the page was drawn again.
    return state.FirstLine != before;
}

bool DismissTextPage(Kernel& k, TextPageState& state)
{
    if (!state.TextPageShown)
        return false;
    k.ClearGraphics();
    state.TextPageShown = false;
    state.Lines.clear();
    k.Program().InfoText = state.SavedInfoText;
    return true;
}

} // namespace lumorra
