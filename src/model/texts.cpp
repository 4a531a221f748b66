// The bilingual text table.

#include "model/texts.h"

namespace lumorra {

namespace {

// Both wordings of one text, kept as plain pointers to string literals so that the table can be
// constexpr; TableText makes a QString of one only on request.
struct TableEntry {
    const char* german;
    const char* english;
};
// A text's number is its place here, counted from 1, so inserting or moving a line renumbers those
// after it and their callers get other texts. An initializer beyond TextCount does not compile,
// but a missing one leaves null pointers at the end.
constexpr TableEntry Texts[TextCount] = {
    {" Lumorra ", " Velquist "},
    {" Eingabe der Parameter ", " Input "},
    {" Soll sich ein Stab oder ein Quader bewegen (s/q) ? ", " Shall a stick or a block be moved (s/q) ? "},
    {" Soll das Licht gleichzeitig ausgesendet werden (j/n) ? ", " Simultaneous emittation of light (y/n) ? "},
    {" Frontalflug oder Vorbeiflug (f/v) ? ", " Front flight or pass flight (f/v) ? "},
    {" Soll relativistisch gerechnet werden (j/n) ? ", " Relativistic Calculation (y/n) ? "},
    {" Soll vorwärts gerechnet werden (j/n) ? ", " Forward calculation (y/n) ? "},
    {" Länge des Objektes", " Length of the object"},
    {" Geschwindigkeit des Objektes als Bruchteil der Lichtgeschwindigkeit",
     " Velocity of the object as part of the speed of light"},
    {" Ort des Objektes zum Zeitpunkt der Aufnahme", " Position of the object at the time of taking the photo"},
    {" Anzahl der zu zeichnenden Lichtstrahlen", " Number of visible light rays"},
    {" Anzahl der berechneten Bilder", " Number of calculated pictures"},
    {" Pause zwischen zwei Bildern in ms", " Break between two pictures in ms"},
    {" Entstehung des Bildes", " Generation of the picture"},
    {" Rekonstruktion des Bildes durch Lumorra", " Reconstruction of the picture by velquist"},
    {" (relativistische Rechnung) ", " (relativistic calculation) "},
    {" (klassische Rechnung) ", " (classical calculation) "},
    {" \"e\": Einzelschritt, \"+\": schneller, \"-\": langsamer ! ", " \"e\": step by step, \"+\": faster, \"-\": slower ! "},
    {" Taste drücken (\"e\": kontinuierlich) ! ", " Press key (\"e\": continuous) ! "},
    {" relativistische Rechnung ", " relativistic calculation "},
    {" klassische Rechnung ", " classical calculation "},
    {" gleichzeitig ausgesendete Photonen ", " simultaneously emitted photons "},
    {" Höhe des Objektes", " Height of the object"},
};

} // namespace

QString TableText(int entry, Language language)
{
    // Entry 0, TextCount + 1 or a language value outside the two named gives a null QString;
    // without the language test such a value would read as English below.
    if (entry < 1 || entry > TextCount || (language != Language::German && language != Language::English))
        return QString();
    // Entry 3 reads Texts[2], the stick or block question. The literals must be stored as UTF-8,
    // or umlauts such as the one in "Länge" come out wrong.
    return QString::fromUtf8(language == Language::German ? Texts[entry - 1].german : Texts[entry - 1].english);
}

} // namespace lumorra
