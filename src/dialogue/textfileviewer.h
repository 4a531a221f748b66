#pragma once
// Where the language prompt shows the information file it chose: the window
// writes it as a page over the picture; without a viewer nothing is shown.

#include <QString>

namespace lumorra {

class TextFileViewer {
public:
    virtual ~TextFileViewer() = default;
    virtual void ShowTextFile(const QString& fileName, int fontSize) = 0;
};

} // namespace lumorra
