// The Doppler colours: the colour-matching functions read once, a black
// body's colour per entry of a table over log D.

#include "model/dopplercolours.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace lumorra {

namespace {

struct CmfFile {
    double start = 0, end = 0;
    int bands = 0;
    std::vector<double> values;   // x, then y, then z, each bands long
};

// The keyword's number on its line, or NaN.
double Keyword(const QString& line, const char* key)
{
    if (!line.startsWith(QLatin1String(key)))
        return std::nan("");
    bool ok = false;
    const double v = line.mid(int(std::strlen(key))).trimmed().toDouble(&ok);
    return ok ? v : std::nan("");
}

QString ReadCmf(const QString& path, CmfFile& cmf)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QStringLiteral("the CIE 1931 colour-matching functions cannot be read: %1").arg(path);
    QTextStream in(&file);
    bool data = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (const double v = Keyword(line, "SPECTRAL_START_NM"); !std::isnan(v))
            cmf.start = v;
        else if (const double e = Keyword(line, "SPECTRAL_END_NM"); !std::isnan(e))
            cmf.end = e;
        else if (const double b = Keyword(line, "SPECTRAL_BANDS"); !std::isnan(b))
            cmf.bands = int(b);
        else if (line == QLatin1String("BEGIN_DATA"))
            data = true;
        else if (line == QLatin1String("END_DATA"))
            data = false;
        else if (data)
            for (const QString& word : line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                cmf.values.push_back(word.toDouble());
    }
    if (cmf.bands < 2 || cmf.values.size() != std::size_t(3 * cmf.bands) || !(cmf.end > cmf.start))
        return QStringLiteral("the CIE 1931 colour-matching functions in %1 are not complete").arg(path);
    return QString();
}

// The sRGB transfer curve of a linear value 0..1, as a byte.
std::uint8_t Encoded(double linear)
{
    const double c = std::clamp(linear, 0.0, 1.0);
    const double e = c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
    return std::uint8_t(std::lround(255 * e));
}

} // namespace

QString DopplerColours::StandardFile()
{
    return QStringLiteral("/usr/share/colord/cmf/CIE1931-2deg-XYZ.cmf");
}

std::array<double, 3> DopplerColours::LinearColour(const std::vector<double>& cmf, double start, double step,
                                                   double kelvin)
{
    // Planck's law per wavelength (a common factor left out: only the
    // colour counts here), summed against the three functions.
    constexpr double SecondRadiation = 1.438776877e-2;   // h c / k, metre kelvin
    const std::size_t bands = cmf.size() / 3;
    double X = 0, Y = 0, Z = 0;
    for (std::size_t i = 0; i < bands; ++i) {
        const double metres = (start + step * double(i)) * 1e-9;
        const double planck = 1 / (std::pow(metres * 1e6, 5) * std::expm1(SecondRadiation / (metres * kelvin)));
        X += planck * cmf[i];
        Y += planck * cmf[bands + i];
        Z += planck * cmf[2 * bands + i];
    }
    // XYZ to linear sRGB (D65), the colours outside the gamut cut to it.
    std::array<double, 3> rgb{std::max(0.0, 3.2406 * X - 1.5372 * Y - 0.4986 * Z),
                              std::max(0.0, -0.9689 * X + 1.8758 * Y + 0.0415 * Z),
                              std::max(0.0, 0.0557 * X - 0.2040 * Y + 1.0570 * Z)};
    const double top = std::max({rgb[0], rgb[1], rgb[2]});
    for (double& c : rgb)
        c = top > 0 ? c / top : 0;
    return rgb;
}

double DopplerColours::Brightness(double d)
{
    // D^4 / (D^4 + 1) keeps the order of brightness and never saturates;
    // a floor keeps a receding face from going black.
    const double p = std::pow(std::clamp(d, Lowest, Highest), 4);
    return 0.15 + 0.85 * p / (p + 1);
}

DopplerColours::DopplerColours(const QString& cmfFile)
{
    CmfFile cmf;
    problem_ = ReadCmf(cmfFile, cmf);
    if (!problem_.isEmpty())
        return;
    const double step = (cmf.end - cmf.start) / (cmf.bands - 1);
    table_.resize(Entries);
    for (int k = 0; k < Entries; ++k) {
        const double d = Lowest * std::pow(Highest / Lowest, double(k) / (Entries - 1));
        const std::array<double, 3> c = LinearColour(cmf.values, cmf.start, step, SunKelvin * d);
        const double light = Brightness(d);
        table_[k] = {Encoded(c[0] * light), Encoded(c[1] * light), Encoded(c[2] * light)};
    }
    MakeLookup();
}

const DopplerColours& DopplerColours::Shared()
{
    static const DopplerColours shared(StandardFile());
    return shared;
}

std::size_t DopplerColours::EntryOf(double d)
{
    const double f = std::log(d / Lowest) / std::log(Highest / Lowest);
    return std::size_t(std::lround(f * (Entries - 1)));
}

namespace {

// A bucket: a positive double's exponent and the leading 8 bits of its mantissa.
constexpr int BucketShift = 44;
std::uint64_t BitsOf(double d) { return std::bit_cast<std::uint64_t>(d); }

} // namespace

void DopplerColours::MakeLookup()
{
    // Positive doubles order as their bits do: halve over the bits for the
    // least D whose entry is k or more.
    least_.assign(Entries, Lowest);
    for (std::size_t k = 1; k < std::size_t(Entries); ++k) {
        std::uint64_t low = BitsOf(least_[k - 1]), high = BitsOf(Highest);
        while (low < high) {
            const std::uint64_t mid = low + (high - low) / 2;
            if (EntryOf(std::bit_cast<double>(mid)) >= k)
                high = mid;
            else
                low = mid + 1;
        }
        least_[k] = std::bit_cast<double>(low);
    }
    const std::uint64_t first = BitsOf(Lowest) >> BucketShift, last = BitsOf(Highest) >> BucketShift;
    buckets_.resize(std::size_t(last - first + 1));
    for (std::uint64_t b = first; b <= last; ++b)
        buckets_[std::size_t(b - first)] = std::uint16_t(EntryOf(std::bit_cast<double>(b << BucketShift)));
}

std::size_t DopplerColours::Entry(double d) const
{
    std::size_t k = buckets_[std::size_t((BitsOf(d) >> BucketShift) - (BitsOf(Lowest) >> BucketShift))];
    while (k + 1 < std::size_t(Entries) && d >= least_[k + 1])
        ++k;
    return k;
}

Rgb8 DopplerColours::Colour(double d) const
{
    if (table_.empty() || !(d > 0))
        return {};
    return table_[Entry(std::clamp(d, Lowest, Highest))];
}

} // namespace lumorra
