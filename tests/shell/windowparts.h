#pragma once
// The main window's widgets and actions, found by their object names as a
// user finds them by their place: a missing one ends the test at once.

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <QtTest>

#include "shell/animationsave.h"
#include "shell/infobox.h"
#include "shell/mainwindow.h"
#include "shell/pictureview.h"

namespace windowparts {

template <class T>
T* Part(const QObject* window, const char* name)
{
    T* part = window->findChild<T*>(QString::fromLatin1(name));
    if (part == nullptr)
        qFatal("the window has no %s", name);
    return part;
}

inline QAction* Action(const QObject* w, const char* name) { return Part<QAction>(w, name); }
inline QMenu* Menu(const QObject* w, const char* name) { return Part<QMenu>(w, name); }
inline QWidget* Widget(const QObject* w, const char* name) { return Part<QWidget>(w, name); }
inline QLabel* Label(const QObject* w, const char* name) { return Part<QLabel>(w, name); }
// The client area (the window's own surface) and the picture over it (the bitmap).
inline lumorra::PictureView* Client(const QObject* w) { return Part<lumorra::PictureView>(w, "clientArea"); }
inline lumorra::PictureView* Bitmap(const QObject* w) { return Part<lumorra::PictureView>(w, "bitmapView"); }
inline lumorra::InfoBox* Information(const QObject* w) { return Part<lumorra::InfoBox>(w, "informationBox"); }
inline QWidget* StatusBar(const QObject* w) { return Widget(w, "statusBar"); }
inline QLabel* StatusLeft(const QObject* w) { return Label(w, "statusLeft"); }
inline QLabel* StatusRight(const QObject* w) { return Label(w, "statusRight"); }
inline QSlider* TimeSlider(const QObject* w) { return Part<QSlider>(w, "timeSlider"); }
inline QLabel* TimeLabel(const QObject* w) { return Label(w, "timeLabel"); }
inline lumorra::AnimationExport* Animation(const QObject* w)
{
    return Part<lumorra::AnimationExport>(w, "animationExport");
}

} // namespace windowparts
