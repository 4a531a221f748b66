#pragma once
// Answers the modal dialogs of the real program as they appear, from the
// event loop they run in: the question dialog through Answer(), message boxes
// by closing them (their texts are kept), file dialogs through File(), the
// animation's size dialog through Size().

#include "shell/questiondialog.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>

class ModalResponder : public QObject {
public:
    QStringList messages, titles;

    ModalResponder() { qApp->installEventFilter(this); }
    ~ModalResponder() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Show)
            return false;
        if (auto* d = qobject_cast<lumorra::TEingabeDialog*>(o)) {
            QPointer<lumorra::TEingabeDialog> dialog(d);
            QTimer::singleShot(0, this, [this, dialog] { Answer(dialog); });
        } else if (auto* m = qobject_cast<QMessageBox*>(o)) {
            QPointer<QMessageBox> box(m);
            QTimer::singleShot(0, this, [this, box] {
                if (!box)
                    return;
                messages << box->text();
                titles << box->windowTitle();
                box->done(0);
            });
        } else if (o->objectName() == QLatin1String("AnimationSizeDialog")) {
            QPointer<QDialog> dialog(qobject_cast<QDialog*>(o));
            QTimer::singleShot(0, this, [this, dialog] {
                if (dialog)
                    Size(*dialog);
            });
        } else if (auto* f = qobject_cast<QFileDialog*>(o)) {
            QPointer<QFileDialog> dialog(f);
            QTimer::singleShot(0, this, [this, dialog] {
                if (dialog)
                    File(*dialog);
            });
        }
        return false;
    }

protected:
    // Called once the question dialog is showing; it may already have closed.
    virtual void Answer(QPointer<lumorra::TEingabeDialog> dialog) = 0;
    // A file dialog is showing; by default it is cancelled.
    virtual void File(QFileDialog& dialog) { dialog.reject(); }
    // The size dialog of "Animation speichern" is showing; by default the size
    // it offers is taken.
    virtual void Size(QDialog& dialog) { dialog.accept(); }
};
