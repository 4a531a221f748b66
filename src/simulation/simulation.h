#pragma once
// The light-delay simulation: texts and default answers, the parameter
// dialogue, the scene with its light rays, and the animation step with its two
// modes. It draws only through the kernel and knows nothing of the window.

#include "kernel/kernel.h"

#include <QChar>
#include <QString>
#include <array>
#include <functional>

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

class Simulation {
public:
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
    void InitTexts();

    // ---- Parameter dialogue --------------------------------------------------------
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

    // Derives the scene from the dialogue's values; raises Error for a set it cannot compute.
    void PrepareScene();
    void BuildRays();
    double EmissionX(double X, double z) const;

    // ---- Animation -----------------------------------------------------------------
    // One tick: a frame of a running animation, else the language prompt.
    void AnimationStep();
    void DrawCamera();
    int CameraScreenX = 0, CameraScreenY = 0;
    int SegmentStartX = 0, SegmentStartY = 0;

    // ---- Start-up and language ---------------------------------------------------------
    QString BuildInfoText() const;
    void LanguagePrompt();
    // Shows a text file as a page over the surface; the window shell provides it.
    std::function<void(const QString& fileName, int fontSize)> ShowTextFile;
};

} // namespace lumorra
