#pragma once
// What the run loop has the window do: bring caption and panels (and the
// window's other run displays) up to date, show a frame the step drew at
// once, and show an error the step or a question raised.

#include <QString>

namespace lumorra {

class LoopDisplay {
public:
    virtual ~LoopDisplay() = default;
    // True when anything shown changed.
    virtual bool RefreshStatus() = 0;
    virtual void ShowFrame() = 0;
    virtual void ReportError(const QString& message) = 0;
};

} // namespace lumorra
