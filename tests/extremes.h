#pragma once
// Impossible and extreme parameter sets, shared by the renderer's tests and
// the window's: both front ends must refuse the same sets with the same words
// and run the others to the same end. Each set is written as the renderer's
// answer options, which read as the question dialogue reads its answers.

#include "dialogue/answeroptions.h"
#include "model/questions.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace lumorra::test {

struct ExtremeSet {
    const char* name;
    QStringList options;   // answer options, e.g. {"--velocity", "0"}
    QString refusal;       // what the one error line names; empty when the set runs
};

inline QList<ExtremeSet> ExtremeSets()
{
    const QStringList fwd{"--simultaneous", "n", "--forward", "y"};
    const QStringList back{"--simultaneous", "n", "--forward", "n"};
    const QStringList sim{"--simultaneous", "y"};
    return {
        {"v=0", fwd + QStringList{"--velocity", "0"}, "--velocity 0"},
        {"v=1", fwd + QStringList{"--velocity", "1"}, "--velocity 1"},
        {"v=-1", fwd + QStringList{"--velocity", "-1"}, "--velocity -1"},
        {"v=1.5", fwd + QStringList{"--velocity", "1.5"}, "--velocity 1.5"},
        {"v=-0.5", fwd + QStringList{"--velocity", "-0.5"}, "--velocity -0.5"},
        {"v=1e-300", fwd + QStringList{"--velocity", "1e-300"}, ""},
        {"v=1e-320", fwd + QStringList{"--velocity", "1e-320"}, "--velocity 1e-320"},
        {"v=0.999999999", fwd + QStringList{"--velocity", "0.999999999"}, ""},
        {"L=0", fwd + QStringList{"--length", "0"}, "--length 0"},
        {"L=-5", fwd + QStringList{"--length", "-5"}, "--length -5"},
        {"L=1e12", fwd + QStringList{"--length", "1e12"}, ""},
        {"L=1e308", fwd + QStringList{"--length", "1e308"}, "--length 1e308"},
        {"rays=-3", fwd + QStringList{"--rays", "-3"}, "--rays -3"},
        {"rays=0", fwd + QStringList{"--rays", "0"}, "--rays 0"},
        {"rays=1", fwd + QStringList{"--rays", "1"}, "--rays 1"},
        {"rays=2", fwd + QStringList{"--rays", "2"}, ""},
        {"rays=29", fwd + QStringList{"--rays", "29"}, ""},
        {"rays=1e9", fwd + QStringList{"--rays", "1000000000"}, ""},
        {"pictures=0", fwd + QStringList{"--pictures", "0"}, "--pictures 0"},
        {"pictures=-5", fwd + QStringList{"--pictures", "-5"}, "--pictures -5"},
        {"pictures=1", fwd + QStringList{"--pictures", "1"}, ""},
        {"pictures=1e9", fwd + QStringList{"--pictures", "1000000000"}, ""},
        {"x=-200", fwd + QStringList{"--position", "-200"}, ""},
        {"block x=-200", fwd + QStringList{"--position", "-200", "--object", "q"}, ""},
        {"x=0 3 rays", fwd + QStringList{"--position", "0", "--rays", "3"}, "--position 0"},
        {"x=1e300", fwd + QStringList{"--position", "1e300"}, "--position 1e300"},
        {"x=-1e300", fwd + QStringList{"--position", "-1e300"}, "--position -1e300"},
        {"pause=-1", fwd + QStringList{"--pause", "-1"}, ""},

        {"back v=-0.5", back + QStringList{"--velocity", "-0.5"}, "--velocity -0.5"},
        {"back pictures=-3", back + QStringList{"--pictures", "-3"}, "--pictures -3"},
        {"back pictures=1", back + QStringList{"--pictures", "1"}, ""},
        {"back v=1e-300", back + QStringList{"--velocity", "1e-300"}, ""},
        {"back v=0.999999999", back + QStringList{"--velocity", "0.999999999"}, ""},
        {"back L=1e12", back + QStringList{"--length", "1e12"}, ""},
        {"back rays=2", back + QStringList{"--rays", "2"}, ""},
        {"back pictures=1e9", back + QStringList{"--pictures", "1000000000"}, ""},
        {"back block pass rel v=0.999999999",
         back + QStringList{"--object", "q", "--flight", "v", "--relativistic", "y", "--velocity", "0.999999999"}, ""},
        {"back x=-190", back + QStringList{"--position", "-190"}, ""},
        // Backward near and at -200 ends in the pictures asked for, like any other.
        {"back x=-200", back + QStringList{"--position", "-200"}, ""},
        {"back x=-199", back + QStringList{"--position", "-199"}, ""},
        {"back block x=-200", back + QStringList{"--position", "-200", "--object", "q"}, ""},
        {"back x=1e300", back + QStringList{"--position", "1e300"}, "--position 1e300"},

        {"sim v=1e-300", sim + QStringList{"--velocity", "1e-300"}, ""},
        {"sim v=0.999999999", sim + QStringList{"--velocity", "0.999999999"}, ""},
        {"sim L=1e12", sim + QStringList{"--length", "1e12"}, ""},
        {"sim rays=1e9", sim + QStringList{"--rays", "1000000000"}, ""},
        {"sim pictures=1e9", sim + QStringList{"--pictures", "1000000000"}, ""},
        {"sim x=-1e300", sim + QStringList{"--position", "-1e300"}, "--position -1e300"},
        {"sim v=0", sim + QStringList{"--velocity", "0"}, "--velocity 0"},
        {"sim v=-0.5", sim + QStringList{"--velocity", "-0.5"}, "--velocity -0.5"},
        {"sim pictures=0", sim + QStringList{"--pictures", "0"}, "--pictures 0"},
    };
}

// The answers the options give, starting from the first dialogue's defaults.
inline DialogueAnswers AnswersOf(const QStringList& options)
{
    DialogueAnswers a;
    for (qsizetype i = 0; i + 1 < options.size(); i += 2)
        ApplyAnswerOption(options[i].mid(2), options[i + 1], a);
    return a;
}

// The typed answers of the question dialogue, in its order; the forward
// question is asked only without simultaneous emission.
inline QStringList DialogueScript(const DialogueAnswers& a)
{
    QStringList s{QString(a.ObjectAnswer), QString(a.SimultaneousAnswer), QString(a.FlightAnswer),
                  QString(a.RelativisticAnswer)};
    if (!AnswerIsYes(a.SimultaneousAnswer))
        s << QString(a.ForwardAnswer);
    s << a.LengthAnswer << a.VelocityAnswer << a.PositionAnswer << a.RayCountAnswer << a.PictureCountAnswer
      << a.PauseAnswer;
    return s;
}

} // namespace lumorra::test
