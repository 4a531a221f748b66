#include "shell/inputrouter.h"

#include "kernel/kernel.h"
#include "picture/ruler.h"
#include "shell/informationpages.h"
#include "shell/keymap.h"
#include "shell/runcontrols.h"
#include "shell/runloop.h"
#include "shell/statusarea.h"
#include "simulation/simulation.h"

#include <QAction>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>

namespace lumorra {

InputRouter::InputRouter(Kernel& kernel, RunLoop& loop, RunControls& controls, InformationPages& pages,
                         StatusArea& status, QMainWindow* window)
    : QObject(window), k_(kernel), loop_(loop), controls_(controls), pages_(pages), status_(status), window_(window)
{
    setObjectName(QStringLiteral("inputRouter"));
}

bool InputRouter::IsShortcut(const QKeyEvent* e) const
{
    // The items of every menu, and the window's own keys (F10).
    const QKeySequence pressed(e->keyCombination());
    const auto taken = [&pressed](const QList<QAction*>& actions) {
        return std::any_of(actions.begin(), actions.end(), [&pressed](const QAction* action) {
            return !action->shortcut().isEmpty() && action->shortcut() == pressed;
        });
    };
    for (const QAction* title : window_->menuBar()->actions())
        if (title->menu() && taken(title->menu()->actions()))
            return true;
    return taken(window_->actions());
}

void InputRouter::KeyPressed(const QKeyEvent* e)
{
    loop_.Wake();
    // A menu shortcut queues nothing, also when its item is disabled (F1 and
    // F10 included, which are the help's and the menu bar's).
    if (IsShortcut(e)) {
        pages_.Hide();
        return;
    }
    KeyDown(e->key());
    const QByteArray codes = CharacterCodes(e->key(), e->modifiers(), e->text());
    for (const char code : codes)
        KeyTyped(static_cast<unsigned char>(code));
}

void InputRouter::ShortcutComing()
{
    pages_.Hide();
}

void InputRouter::RunKey(int qtKey, char code)
{
    loop_.Wake();
    if (qtKey != 0)
        KeyDown(qtKey);
    if (code != 0)
        KeyTyped(static_cast<unsigned char>(code));
}

void InputRouter::KeyDown(int qtKey)
{
    pages_.Hide();
    status_.HideMessage();
    // A long text page moves; the key is queued as before.
    pages_.ScrollKey(qtKey);
    // The time controls: these keys move through the run and are not queued.
    if (controls_.TimeKey(qtKey))
        return;
    const int code = KeyDownCode(qtKey);
    if (code != 0)
        k_.QueueKey(static_cast<unsigned char>(code));
}

void InputRouter::KeyTyped(unsigned char code)
{
    pages_.Hide();
    k_.QueueKey(code);
    if (pages_.DismissTextPage())
        emit pictureChanged(false);
}

void InputRouter::PicturePressed()
{
    loop_.Wake();
    status_.HideMessage();
    if (pages_.DismissTextPage())
        emit pictureChanged(false);
    pages_.Hide();
}

void InputRouter::RulerStarted(QPoint at)
{
    rulerStart_ = at;
}

void InputRouter::RulerMoved(QPoint to)
{
    if (!rulerStart_ || sim_ == nullptr)
        return;
    if (const auto reading = sim_->RulerAt(*rulerStart_, to)) {
        k_.Program().Status.SetRight(RulerText(*reading, k_.Language()));
        sim_->SetRuler(*rulerStart_, to);
        loop_.Wake();
    }
}

void InputRouter::PointerMoved(QPoint at)
{
    // A text page over the picture stays as it is.
    if (sim_ == nullptr || pages_.TextPages().TextPageShown)
        return;
    const QString text = sim_->PointAt(at);
    if (text.isEmpty() && !pointing_)
        return;
    pointing_ = !text.isEmpty();
    status_.ShowReading(text);
    loop_.Wake();
    emit pictureChanged(false);
}

void InputRouter::PointerLeft()
{
    if (sim_ == nullptr || !pointing_)
        return;
    pointing_ = false;
    sim_->PointAt(std::nullopt);
    status_.ShowReading(QString());
    loop_.Wake();
    emit pictureChanged(false);
}

} // namespace lumorra
