// The table of measurements in the picture.

#include "picture/measuretable.h"

#include "kernel/language.h"
#include "model/measurementtexts.h"
#include "kernel/stateguard.h"

#include <algorithm>

namespace lumorra {

QStringList MeasurementLines(const std::vector<Measurement>& values, Language language)
{
    qsizetype labelWidth = 0, valueWidth = 0;
    QStringList labels, numbers;
    for (const Measurement& m : values) {
        labels << MeasurementLabel(m.name, language);
        numbers << MeasurementValueText(m, language);
        labelWidth = std::max(labelWidth, labels.last().size());
        valueWidth = std::max(valueWidth, numbers.last().size());
    }
    QStringList lines{Say(language, " Messwerte des Bildes ", " Measurements of the picture ")};
    for (size_t i = 0; i < values.size(); ++i) {
        const QString unit = MeasurementUnit(values[i].name, language);
        lines << QStringLiteral(" %1 %2 %3 ")
                     .arg(labels[qsizetype(i)], -int(labelWidth))
                     .arg(numbers[qsizetype(i)], int(valueWidth))
                     .arg(unit, -5);
    }
    return lines;
}

namespace {

int TextWidth(const Kernel& k, const QString& text)
{
    return k.Surface() ? k.Surface()->textWidth(text) : int(text.size()) * k.CharWidth();
}

// A column of a table set in a sans face, whose blanks are narrower than its
// letters: the characters from..to (not included) of the value lines, and
// the widest of its cells in pixels. The labels' column and the units' are
// aligned left, those between right.
struct Column {
    qsizetype from = 0, to = 0;
    int pixels = 0;
    bool right = false;
};

// The columns of lines 1 on: stretches of characters between places where
// every one of them has a blank.
std::vector<Column> Columns(const Kernel& k, const QStringList& lines)
{
    qsizetype width = 0;
    for (qsizetype i = 1; i < lines.size(); ++i)
        width = std::max(width, lines[i].size());
    const auto blank = [&](qsizetype c) {
        for (qsizetype i = 1; i < lines.size(); ++i)
            if (c < lines[i].size() && lines[i][c] != QLatin1Char(' '))
                return false;
        return true;
    };
    std::vector<Column> columns;
    for (qsizetype c = 0; c < width; ++c) {
        if (blank(c))
            continue;
        Column column{c, c, 0, true};
        while (column.to < width && !blank(column.to))
            ++column.to;
        for (qsizetype i = 1; i < lines.size(); ++i)
            column.pixels = std::max(column.pixels, TextWidth(k, lines[i].mid(c, column.to - c).trimmed()));
        columns.push_back(column);
        c = column.to;
    }
    if (!columns.empty()) {
        columns.front().right = false;
        columns.back().right = false;
    }
    return columns;
}

// The width of the table set in columns, a blank at either end and two between.
int ColumnsWidth(const Kernel& k, const QStringList& lines)
{
    const int blank = TextWidth(k, QStringLiteral(" "));
    int pixels = lines.isEmpty() ? 0 : TextWidth(k, lines.front());
    int row = 0;
    for (const Column& c : Columns(k, lines))
        row += c.pixels + 2 * blank;
    return std::max(pixels, row);
}

void DrawColumns(Kernel& k, const QStringList& lines, int right, int top)
{
    const int blank = TextWidth(k, QStringLiteral(" "));
    const int left = right - ColumnsWidth(k, lines);
    const std::vector<Column> columns = Columns(k, lines);
    k.SetTextAlign(AlignH::Left, AlignV::Top);
    k.TextAt(left, top, lines.front(), ColorLightGray);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        int x = left + blank;
        const int y = top + int(i) * k.CharHeight();
        for (const Column& c : columns) {
            k.SetTextAlign(c.right ? AlignH::Right : AlignH::Left, AlignV::Top);
            k.TextAt(c.right ? x + c.pixels : x, y, lines[i].mid(c.from, c.to - c.from).trimmed(), ColorWhite);
            x += c.pixels + 2 * blank;
        }
    }
}

} // namespace

QRect MeasurementTableBox(const Kernel& k, const QStringList& lines, int right, int top)
{
    if (k.Smooth()) {
        const int pixels = ColumnsWidth(k, lines);
        return QRect(right - pixels, top, pixels, int(lines.size()) * k.CharHeight());
    }
    qsizetype width = 0;
    for (const QString& line : lines)
        width = std::max(width, line.size());
    int pixels = 0;
    for (const QString& line : lines)
        pixels = std::max(pixels, k.Surface() ? k.Surface()->textWidth(line.leftJustified(width))
                                               : int(width) * k.CharWidth());
    return QRect(right - pixels, top, pixels, int(lines.size()) * k.CharHeight());
}

void DrawMeasurementTable(Kernel& k, const QStringList& lines, int right, int top)
{
    const StateGuard kept(k, StateGuard::Anchoring);
    // Letters of different widths cannot line up by blanks: a smooth table is set in columns.
    if (k.Smooth() && !lines.isEmpty()) {
        DrawColumns(k, lines, right, top);
        return;
    }
    // Every line as wide as the widest, so the table stands as one block.
    qsizetype width = 0;
    for (const QString& line : lines)
        width = std::max(width, line.size());
    k.SetTextAlign(AlignH::Right, AlignV::Top);
    int y = top;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        k.TextAt(right, y, lines[i].leftJustified(width), i == 0 ? ColorLightGray : ColorWhite);
        y += k.CharHeight();
    }
}

} // namespace lumorra
