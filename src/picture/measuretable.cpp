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

QRect MeasurementTableBox(const Kernel& k, const QStringList& lines, int right, int top)
{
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
