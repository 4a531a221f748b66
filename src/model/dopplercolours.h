#pragma once
// The colour of light from a black body of 5800 K (about the sun's surface)
// as a camera sees it shifted by a Doppler factor D: a black body of
// D x 5800 K, made into sRGB through the CIE 1931 colour-matching functions,
// its brightness scaled by D^4 (the searchlight effect) and tone-mapped so
// that dim and bright parts both stay readable. Worked out once, over log D,
// when made; looked up per pixel.

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumorra {

struct Rgb8 {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const Rgb8&) const = default;
};

class DopplerColours {
public:
    // Where Debian's colord-data keeps the CIE 1931 2-degree functions.
    static QString StandardFile();
    // The table of the functions in file (an IT8 CMF file: 3 rows of
    // SPECTRAL_BANDS values from SPECTRAL_START_NM to SPECTRAL_END_NM); when
    // it cannot be read, an empty table and Problem() says why.
    explicit DopplerColours(const QString& cmfFile);
    // The table of StandardFile(), made on first use and shared.
    static const DopplerColours& Shared();

    bool Available() const { return !table_.empty(); }
    QString Problem() const { return problem_; }
    // The shown colour of D (clamped to Lowest..Highest); black without a table.
    Rgb8 Colour(double d) const;
    // The colour of a black body at kelvin without brightness (the largest
    // channel full), in linear sRGB 0..1: for the tests and the table.
    static std::array<double, 3> LinearColour(const std::vector<double>& cmf, double start, double step,
                                              double kelvin);
    // The tone-mapped brightness of D: D^4, squeezed into 0..1.
    static double Brightness(double d);

    static constexpr double Lowest = 1.0 / 16, Highest = 16;

    // The table's entry of D (within Lowest..Highest) by its formula over log D.
    static std::size_t EntryOf(double d);
    // The same without a logarithm, for every pixel (a table made): the
    // bucket of D's exponent and leading bits gives the entry of its least D,
    // and the least D of each entry (found once by halving) the few steps up.
    std::size_t Entry(double d) const;
    static constexpr double SunKelvin = 5800;

private:
    static constexpr int Entries = 1024;
    void MakeLookup();

    std::vector<Rgb8> table_;
    std::vector<double> least_;             // the least D of each entry
    std::vector<std::uint16_t> buckets_;    // the entry of each bucket's least D
    QString problem_;
};

} // namespace lumorra
