#pragma once
// The light-delay simulation: texts and default answers, the parameter
// dialogue, the scene with its light rays, and the animation step with its two
// modes. It draws only through the kernel and knows nothing of the window.

#include "kernel/kernel.h"

#include <QChar>
#include <QString>
#include <array>
#include <chrono>
#include <functional>
#include <optional>

namespace lumorra {

struct Vector {
    double Length = 0, X = 0, Y = 0, Z = 0;
};
void MakeVector(Vector& v, double x, double y, double z);
void ScaleVector(Vector& v, double f);

// One drawn point of the object and its light ray.
struct RayPoint {
    Vector Position;    // where the point emits; Length = distance to the camera
    Vector Direction;   // unit vector from there towards the camera
    double EmitTime = 0;
};

constexpr int MaxRays = 29;
constexpr int TextCount = 22;
// The longest pause that "-" doubles to, in milliseconds.
constexpr int MaxDoubledPauseMs = 10000;

class Simulation {
public:
    // Holds the kernel; texts and answers are filled by InitTexts.
    explicit Simulation(Kernel& kernel);

    Kernel& K;

    // ---- Texts and default answers ----------------------------------------------
    // TextTable[entry][language]; entries 1..22, language 0 is always empty.
    std::array<std::array<QString, 3>, TextCount + 1> TextTable;
    QString Text(int entry) const;        // entry in the current Language
    QChar ObjectAnswer, SimultaneousAnswer, FlightAnswer, RelativisticAnswer, ForwardAnswer;
    QString LengthAnswer, VelocityAnswer, PositionAnswer, RayCountAnswer, PictureCountAnswer, PauseAnswer;
    QString LanguageAnswer;
    bool SingleStep = false;
    bool AnimationRunning = false;
    // Fills the text table and the default answers, clears the animation flags,
    // and leaves Language 0 (no language chosen).
    void InitTexts();
    // Releases the texts at program end.
    void ShutDown();

    // ---- Parameter dialogue --------------------------------------------------------
    // "Start": asks the questions, then PrepareScene; sets AnimationRunning only
    // when the scene was accepted (an Error passes through, the flag stays clear).
    void InputParameters();

    // ---- Scene -------------------------------------------------------------------
    int RowCount = 1, RayCount = 13, PictureCount = 100, PauseMs = 10;
    double ObjectLength = 100, Velocity = 0.8, PhotoPosition = -15;
    bool Forward = true, PassBy = false, Relativistic = false, Simultaneous = true;
    double OneMinusVSquared = 0, PhotoTime = 0, RowSpacing = 20, CentreZ = 0;
    double SceneTop = 0, SceneBottom = 0;
    int TimeDirection = 1;
    double SimTime = 0, TimeStep = 0;
    QString PhotoTimeText, TimeText;
    // PointTable[row][point], both counted from 1 (index 0 unused).
    std::array<std::array<RayPoint, MaxRays + 1>, 3> PointTable{};

    // Derives the scene from the dialogue's values; raises Error for a set it
    // cannot compute. Every check runs before anything is changed, so a refused
    // set leaves the scene, the point table and the kernel as they were.
    void PrepareScene();
    // Fills PointTable rows 1..RowCount, points 1..RayCount from the scene variables.
    void BuildRays();
    // x of the emission point of a point that is at (X, z) at time 0:
    // x_e = g2*X - v*g*sqrt(g2*X^2 + z^2) with g2 = 1/OneMinusVSquared.
    double EmissionX(double X, double z) const;

    // ---- Animation -----------------------------------------------------------------
    // One tick: a frame of a running animation, else the language prompt.
    // In continuous mode PauseMs is the time from one picture to the next: the
    // pause before a frame counts from where the previous frame's pause ended,
    // so drawing and showing that frame happen inside it.
    void AnimationStep();
    // Where the last continuous pause ended; empty before the first frame of a
    // run and after single steps were entered, so that frame waits PauseMs in full.
    std::optional<std::chrono::steady_clock::time_point> PaceMark;
    // Black box with a light-grey rim at the camera; leaves the pen solid and
    // 3 pixels wide and a black fill.
    void DrawCamera();
    int CameraScreenX = 0, CameraScreenY = 0;
    int SegmentStartX = 0, SegmentStartY = 0;
    // Reached points of the reconstruction, per row (index 0 unused); frame values.
    std::array<int, 3> FirstReached{}, LastReached{};

    // Mode drawing of one frame, with the time advance: backward and forward runs.
    void ReconstructionFrame();
    void GenerationFrame();
    // Yellow, or brown for light from at or beyond the camera plane in a head-on flight.
    int RayColor(const RayPoint& p) const;
    // Screen point of a world point (x, z).
    int ScreenX(double x) const { return K.WorldToScreenX(x); }
    int ScreenY(double z) const { return K.WorldToScreenY(z); }

    // ---- Picture contour -------------------------------------------------------------
    // Line from (SegmentStartX, SegmentStartY) to (x, y), split where it meets the
    // camera plane (world x 0): the part at or beyond it is ColorRed in a head-on
    // flight. Afterwards the segment start is (x, y).
    void DrawContourSegment(int x, int y, int colour);
    // The outline through the emission points 1..RayCount of one row.
    void DrawRowContour(int row);
    // The two edges between the rows of a block's picture.
    void DrawBlockJoins();
    // The axes of the finished picture through the camera; needs ObjectLength > 0.
    void DrawPictureAxes();

    // ---- Start-up and language ---------------------------------------------------------
    // The about text: five lines joined by " & ", the first the German title.
    QString BuildInfoText() const;
    // Asks for the language while none is chosen and shows its information file.
    // Returns at once while the question dialog is open (ticks re-enter it) or
    // once a language is chosen.
    void LanguagePrompt();
    // Shows a text file as a page over the surface; the window shell provides it.
    std::function<void(const QString& fileName, int fontSize)> ShowTextFile;
};

} // namespace lumorra
