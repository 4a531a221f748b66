#pragma once
// The files "Grafik speichern" and "Grafik laden" take, chosen by the test in
// place of the file dialogs. An unset choice cancels.

#include "shell/picturefiles.h"

#include <QString>
#include <functional>

class ScriptedFiles : public lumorra::PictureFiles {
public:
    std::function<QString(const QString& proposal)> save, load;

    QString SaveFile(const QString& proposal) override { return save ? save(proposal) : QString(); }
    QString LoadFile(const QString& proposal) override { return load ? load(proposal) : QString(); }
};
