// The table's words for the measurements.

#include "model/measurementtexts.h"

namespace lumorra {

namespace {

// One row of the lookup: name is the key, compared character for character with a measurement's
// name, and the other two are its labels.
struct Words {
    const char* name;
    const char* german;
    const char* english;
};

// Names are unique here, so the order of the rows has no effect. The last one belongs to
// PictureRotation, not to MeasurePicture.
constexpr Words Labels[] = {
    {"rest_length", "Länge in Ruhe", "rest length"},
    {"length_at_one_time", "Länge zu einer Zeit", "length at one time"},
    {"rest_depth", "Tiefe in Ruhe", "rest depth"},
    {"depth_at_one_time", "Tiefe zu einer Zeit", "depth at one time"},
    {"emission_time", "gemeinsame Aussendung", "common emission time"},
    {"photo_depth", "Fototiefe der Seitenfläche", "photo depth of the side face"},
    {"photo_depth_ratio", "Fototiefe / Ruhetiefe", "photo depth / rest depth"},
    {"photo_depth_motion", "Bewegung der Seitenfläche", "motion of the side face"},
    {"front_emission_time", "Aussendung der Vorderseite", "emission of the front face"},
    {"bend", "Biegung der Vorderseite", "bend of the front face"},
    {"shear_deg", "Scherung des Umrisses vorn", "shear of the front outline"},
    {"back_emission_time", "Aussendung der Rückseite", "emission of the back face"},
    {"bend_back", "Biegung der Rückseite", "bend of the back face"},
    {"shear_back_deg", "Scherung des Umrisses hinten", "shear of the back outline"},
    {"front_seen", "Vorderseite sichtbar", "front face seen"},
    {"back_seen", "Rückseite sichtbar", "back face seen"},
    {"side_seen", "Seitenfläche sichtbar", "side face seen"},
    {"apparent_rotation_deg", "scheinbare Drehung vorn", "apparent rotation, front"},
    {"picture_rotation_deg", "Drehung im Kamerabild", "rotation in the camera picture"},
};

// Matches front_seen, back_seen and side_seen by their ending, so a new flag named this way needs
// no change in the functions below.
bool IsSeenFlag(const QString& name) { return name.endsWith(QLatin1String("_seen")); }

} // namespace

QString MeasurementLabel(const QString& name, Language language)
{
    for (const Words& w : Labels)
        if (name == QLatin1String(w.name))
            return Say(language, w.german, w.english);
    return name;
}

QString MeasurementUnit(const QString& name, Language language)
{
    // The unit follows from the name's ending. photo_depth_motion has no telling ending and must
    // be caught here, or it would fall through to the length unit.
    if (name.endsWith(QLatin1String("_ratio")) || name == QLatin1String("photo_depth_motion") || IsSeenFlag(name))
        return QString();
    if (name.endsWith(QLatin1String("_deg")))
        return QStringLiteral("°");
    // Without a leading underscore the ending fits the bare emission_time as well as
    // front_emission_time. length_at_one_time does not end this way and stays a length.
    if (name.endsWith(QLatin1String("emission_time")))
        return Say(language, "LE/c", "u/c");
    // Whatever is left counts as a length, such as bend or photo_depth, and so does an unknown
    // name.
    return Say(language, "LE", "u");
}

QString MeasurementValueText(const Measurement& m, Language language)
{
    // MeasurePicture stores the flags as 1 or 0.
    if (IsSeenFlag(m.name))
        return m.value != 0 ? Say(language, "ja", "yes") : Say(language, "nein", "no");
    // The value is a sign, not a distance: -1, 0 or 1 from AddSideDepth.
    if (m.name == QLatin1String("photo_depth_motion")) {
        if (m.value < 0)
            return Say(language, "kommt näher", "approaching");
        return m.value > 0 ? Say(language, "entfernt sich", "receding")
                           : Say(language, "an der Kamera vorbei", "passing the camera");
    }
    // Fixed notation, so 0.6 shows as 0.60; the CSV keeps more digits.
    return QString::number(m.value, 'f', 2);
}

} // namespace lumorra
