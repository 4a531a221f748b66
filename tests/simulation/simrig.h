#pragma once
// A simulation on a fixed-size off-screen surface with a scripted question
// dialog, made afresh by each test.

#include "simulation/simulation.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <stdexcept>

namespace lumorra::test {

// Answers questions from a script; an empty script confirms the default.
// Records every prompt and the default it offered.
class ScriptedDialog : public QuestionDialog {
public:
    QStringList answers, prompts, defaults;
    std::function<void()> whileOpen;   // runs while the dialog is "visible"
    bool visible = false;

    void Ask(const QString& prompt, QString& answer, Language) override
    {
        prompts << prompt;
        defaults << answer;
        if (prompts.size() > 500)
            throw std::runtime_error("the dialog was asked too often");
        visible = true;
        if (whileOpen)
            whileOpen();
        visible = false;
        if (!answers.isEmpty())
            answer = answers.takeFirst();
    }
    bool IsVisible() const override { return visible; }
};

struct Rig {
    FixedHost host;
    ProgramContext context;
    Kernel K;
    Canvas canvas;
    ScriptedDialog dialog;
    Simulation sim;

    ManualClock clock;

    explicit Rig(int width = 800, int height = 600)
        : host(width, height), K(host, context), canvas(width, height), sim(K)
    {
        K.SetClock(clock);
        K.AttachSurface(&canvas);
        K.SetDisplaySize(width, height);
        K.Program().Dialog = &dialog;
        K.SetFontSize(10);
        K.ResetColorTable();
        sim.InitTexts();
        K.SetLanguage(Language::German);
    }

    PackedColor Colour(int index) const { return K.TableColor(index); }
    PackedColor Pixel(int x, int y) const { return canvas.pixel(x, y); }

    // p with the header's texts of its numbers, as the dialogue would have
    // them; name only what differs from the defaults:
    // Set({.RowCount = 2, .Simultaneous = false}).
    static ParameterSet Set(ParameterSet p = {})
    {
        p.VelocityText = QString::number(p.Velocity);
        p.PositionText = QString::number(p.PhotoPosition);
        return p;
    }
    void Start(const ParameterSet& p) { sim.StartRun(p); }
    void Scene(const ParameterSet& p = {}) { sim.StartRun(Set(p)); }
    const PreparedRun& Run() const { return sim.Run(); }
    const SceneGeometry& SceneOf() const { return sim.Run().Scene(); }
    const RayPoint& Point(int row, int k) const { return sim.Run().Points()[row][k]; }

    // One frame in single-step mode, let through by a key without effect.
    void Frame(char key = 'x')
    {
        sim.SetSingleStep(true);
        K.QueueKey(static_cast<unsigned char>(key));
        sim.AnimationStep();
    }
};

} // namespace lumorra::test
