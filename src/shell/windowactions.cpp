/*
 * Builds the window's three menus and keeps their actions in one array indexed by Item, through
 * which the other methods find them. The constructor fills the array first, since the lookups rely
 * on it. After that, state flows both ways: ShowSurfaceState and CheckViews set the items from
 * outside, and CheckedViews reads the user's choices back. A language change rewrites the texts of
 * the existing actions, so their check marks, shortcuts and connections survive it.
 */
#include "shell/windowactions.h"

#include "shell/surface.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace lumorra {

// The order of the calls is the order of the menus in the bar. The window is the parent, so it
// deletes this object with itself. saveAnimation is made by the caller and only given a place in
// the picture menu.
WindowActions::WindowActions(QMainWindow* window, QAction* saveAnimation) : QObject(window), window_(window)
{
    setObjectName(QStringLiteral("windowActions"));
    CreateActionMenu();
    CreatePictureMenu(saveAnimation);
    CreateHelpMenu();
}

// The menu owns the new action; the array keeps a plain pointer for lookups by Item. An empty
// shortcut means the item has no key. The action is returned so that a caller can go on to make it
// checkable, disable it or use it as a place to insert before.
QAction* WindowActions::AddItem(QMenu* menu, Item item, const char* name, const QString& caption,
                                const QKeySequence& shortcut)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(shortcut);
    actions_[std::size_t(item)] = action;
    return action;
}

void WindowActions::CreateActionMenu()
{
    actionMenu_ = window_->menuBar()->addMenu(QStringLiteral("&Aktion"));
    actionMenu_->setObjectName(QStringLiteral("actionMenu"));
    AddItem(actionMenu_, Item::Start, "startAction", QStringLiteral("Start"), QKeySequence(Qt::CTRL | Qt::Key_R));
    QAction* information = AddItem(actionMenu_, Item::Information, "informationAction", QStringLiteral("Information"),
                                   QKeySequence(Qt::CTRL | Qt::Key_I));
    AddItem(actionMenu_, Item::Quit, "quitAction", QStringLiteral("Ende"), QKeySequence(Qt::CTRL | Qt::Key_C));
    // The form's item, beside "Start" and before the original "Information".
    QAction* parameters = new QAction(QStringLiteral("Parameter..."), window_);
    parameters->setObjectName(QStringLiteral("parametersAction"));
    parameters->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    // addAction would put the item after "Ende"; inserting before Information gives Start,
    // Parameter..., Information, Ende. insertAction does not take ownership, which is why the
    // action was created with the window as its parent.
    actionMenu_->insertAction(information, parameters);
    // This action did not go through AddItem, so it is entered by hand; ApplyLanguage looks it up
    // like the rest.
    actions_[std::size_t(Item::Parameters)] = parameters;
}

void WindowActions::CreatePictureMenu(QAction* saveAnimation)
{
    pictureMenu_ = window_->menuBar()->addMenu(QStringLiteral("&Grafik"));
    pictureMenu_->setObjectName(QStringLiteral("pictureMenu"));
    AddItem(pictureMenu_, Item::Colour, "colourAction", QStringLiteral("farbig"), QKeySequence());
    AddItem(pictureMenu_, Item::Clear, "clearAction", QStringLiteral("Grafik löschen"), QKeySequence(Qt::CTRL | Qt::Key_L));
    AddItem(pictureMenu_, Item::Bitmap, "bitmapAction", QStringLiteral("Grafik in Bitmap"), QKeySequence(Qt::CTRL | Qt::Key_B))
        ->setCheckable(true);
    // Both clipboard items start disabled, matching a surface that starts in window mode with
    // nothing copied. ShowSurfaceState enables them later: copying needs bitmap mode, pasting
    // needs bitmap mode and a filled clipboard.
    AddItem(pictureMenu_, Item::ToClipboard, "copyToClipboardAction", QStringLiteral("Bitmap -> ClipBoard"), QKeySequence())
        ->setEnabled(false);
    AddItem(pictureMenu_, Item::FromClipboard, "pasteFromClipboardAction", QStringLiteral("Clipboard -> Bitmap"),
            QKeySequence())
        ->setEnabled(false);
    AddItem(pictureMenu_, Item::SavePicture, "savePictureAction", QStringLiteral("Grafik speichern"),
            QKeySequence(Qt::CTRL | Qt::Key_S));
    // Kept in a variable because the animation item is inserted before it at the end.
    QAction* load = AddItem(pictureMenu_, Item::LoadPicture, "loadPictureAction", QStringLiteral("Grafik laden"),
                            QKeySequence(Qt::ALT | Qt::Key_S));

    // The toggles beyond the original menu: how the shown run is drawn.
    pictureMenu_->addSeparator();
    // Each of these items keeps its own check mark, independent of the others; they form no
    // exclusive group.
    const auto toggle = [this](Item item, const char* name, const QString& caption, const QKeySequence& shortcut) {
        AddItem(pictureMenu_, item, name, caption, shortcut)->setCheckable(true);
    };
    toggle(Item::Compare, "compareAction", QStringLiteral("Vergleich"), QKeySequence(Qt::CTRL | Qt::Key_K));
    toggle(Item::FitView, "fitViewAction", QStringLiteral("Ansicht anpassen"), QKeySequence(Qt::CTRL | Qt::Key_F));
    toggle(Item::SpaceTime, "spaceTimeAction", QStringLiteral("Raum-Zeit-Diagramm"), QKeySequence(Qt::CTRL | Qt::Key_D));
    toggle(Item::Measurements, "measurementsAction", QStringLiteral("Messwerte"), QKeySequence(Qt::CTRL | Qt::Key_M));
    toggle(Item::Legend, "legendAction", QStringLiteral("Legende"), QKeySequence(Qt::CTRL | Qt::Key_G));
    // Ctrl+K is the comparison's and Ctrl+D the diagram's: the camera's two take Shift.
    toggle(Item::Camera, "cameraAction", QStringLiteral("Kamerabild"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_K));
    toggle(Item::Doppler, "dopplerAction", QStringLiteral("Dopplerfarben"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
    // Doppler colours colour the camera picture: without it there is nothing to colour.
    // The choice itself stays for the next time the picture is on.
    Action(Item::Doppler)->setEnabled(false);
    // toggled, unlike triggered, also fires when the check mark is set by code. So CheckViews with
    // camera on enables the Doppler item just as a click does, and with camera off disables it
    // again.
    connect(Action(Item::Camera), &QAction::toggled, Action(Item::Doppler), &QAction::setEnabled);
    toggle(Item::Projector, "projectorAction", QStringLiteral("Projektor"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    toggle(Item::Visibility, "visibilityAction", QStringLiteral("Sichtbarkeit"), QKeySequence());
    // Done last, but the place is fixed by load: the order becomes Grafik speichern, the
    // animation's item, Grafik laden.
    pictureMenu_->insertAction(load, saveAnimation);
}

void WindowActions::CreateHelpMenu()
{
    helpMenu_ = window_->menuBar()->addMenu(QStringLiteral("&Hilfe"));
    helpMenu_->setObjectName(QStringLiteral("helpMenu"));
    AddItem(helpMenu_, Item::KeyHelp, "keyHelpAction", QStringLiteral("Tastenhilfe"), QKeySequence(Qt::Key_F1));
    AddItem(helpMenu_, Item::About, "aboutAction", QStringLiteral("Über Lumorra"), QKeySequence());

    // F10 opens the first menu; its keys then move through the menus.
    QAction* menuBar = new QAction(window_);
    menuBar->setObjectName(QStringLiteral("menuBarAction"));
    menuBar->setShortcut(QKeySequence(Qt::Key_F10));
    // The action stands in no menu, and a shortcut works only once its action belongs to a widget,
    // so it is added to the window itself.
    window_->addAction(menuBar);
    actions_[std::size_t(Item::MenuBar)] = menuBar;
}

// Finds the menu by its action and not by its title, so it works in either language.
void WindowActions::OpenMenuBar()
{
    window_->menuBar()->setActiveAction(actionMenu_->menuAction());
}

// Reads the check marks as they stand, whether or not an item is enabled. With Doppler checked and
// the camera then switched off, the result is camera false and doppler true, so doppler alone does
// not mean that a camera picture is shown. The projector, visibility, comparison and fitted view
// are not part of this set.
ExtraViews WindowActions::CheckedViews() const
{
    ExtraViews views;
    views.spaceTime = Action(Item::SpaceTime)->isChecked();
    views.measure = Action(Item::Measurements)->isChecked();
    views.legend = Action(Item::Legend)->isChecked();
    views.camera = Action(Item::Camera)->isChecked();
    views.doppler = Action(Item::Doppler)->isChecked();
    return views;
}

// The counterpart of CheckedViews: passing its result back changes nothing. setChecked does not
// emit triggered, so handlers tied to that signal stay quiet. It also works on a disabled item, so
// a stored Doppler choice is kept even when the camera is off.
void WindowActions::CheckViews(const ExtraViews& views)
{
    Action(Item::SpaceTime)->setChecked(views.spaceTime);
    Action(Item::Measurements)->setChecked(views.measure);
    Action(Item::Legend)->setChecked(views.legend);
    Action(Item::Camera)->setChecked(views.camera);
    Action(Item::Doppler)->setChecked(views.doppler);
}

// Copies the surface's menu states into the items; to be called after a command that may have
// changed them, since the surface is not watched from here.
void WindowActions::ShowSurfaceState(const DrawingSurface& surface)
{
    Action(Item::Bitmap)->setChecked(surface.BitmapChecked());
    Action(Item::ToClipboard)->setEnabled(surface.ToClipboardEnabled());
    Action(Item::FromClipboard)->setEnabled(surface.FromClipboardEnabled());
    // The surface's caption is kept untranslated, so that a later language change can work out the
    // item's text again without the surface.
    colourCaption_ = surface.ColorItemCaption;
    if (Action(Item::Colour)->text() != ColourItemText())
        Action(Item::Colour)->setText(ColourItemText());
}

QString WindowActions::ColourItemText() const
{
    // The item keeps the original's caption logic: it names the mode the
    // surface stands in after the next toggle or the one it is in.
    if (language_ != Language::English)
        return colourCaption_;
    // The German caption serves as the key: "farbig" gives "colour", and whatever else is stored
    // gives "black and white". A changed caption in the surface would have to be changed here too.
    return colourCaption_ == QStringLiteral("farbig") ? QStringLiteral("colour") : QStringLiteral("black and white");
}

void WindowActions::ApplyLanguage(Language language)
{
    // Must come before the texts are set: ColourItemText reads this field and not the parameter.
    // Set afterwards, a switch from German to English would leave the colour item in German.
    language_ = language;
    actionMenu_->setTitle(Say(language, "&Aktion", "&Action"));
    Action(Item::Start)->setText(QStringLiteral("Start"));
    Action(Item::Parameters)->setText(Say(language, "Parameter...", "Parameters..."));
    Action(Item::Information)->setText(QStringLiteral("Information"));
    Action(Item::Quit)->setText(Say(language, "Ende", "Quit"));
    ApplyPictureLanguage(language);
    ApplyViewLanguage(language);
    helpMenu_->setTitle(Say(language, "&Hilfe", "&Help"));
    Action(Item::KeyHelp)->setText(Say(language, "Tastenhilfe", "Key help"));
    Action(Item::About)->setText(Say(language, "Über Lumorra", "About Lumorra"));
}

// Expects language_ to be set to the same language already, because the colour item's text comes
// from there. The animation's item gets no text here, since its action belongs to the caller.
void WindowActions::ApplyPictureLanguage(Language language)
{
    pictureMenu_->setTitle(Say(language, "&Grafik", "&Graphics"));
    Action(Item::Colour)->setText(ColourItemText());
    Action(Item::Clear)->setText(Say(language, "Grafik löschen", "Clear picture"));
    Action(Item::Bitmap)->setText(Say(language, "Grafik in Bitmap", "Draw into bitmap"));
    Action(Item::ToClipboard)->setText(Say(language, "Bitmap -> ClipBoard", "Bitmap -> Clipboard"));
    Action(Item::FromClipboard)->setText(QStringLiteral("Clipboard -> Bitmap"));
    Action(Item::SavePicture)->setText(Say(language, "Grafik speichern", "Save picture"));
    Action(Item::LoadPicture)->setText(Say(language, "Grafik laden", "Load picture"));
    Action(Item::Compare)->setText(Say(language, "Vergleich", "Comparison"));
    Action(Item::FitView)->setText(Say(language, "Ansicht anpassen", "Fit view"));
    Action(Item::Compare)->setStatusTip(Say(language, "Die Kontur der anderen Rechnung im fertigen Bild, gestrichelt",
                                            "The other calculation's outline on the finished picture, dashed"));
    Action(Item::FitView)->setStatusTip(Say(language, "Den Ausschnitt so erweitern, dass der ganze Lauf hineinpasst",
                                            "Widen the view so that the whole run fits"));
}

// Sets the texts of the toggles for the views, the projector and the visibility, and passes the
// camera's pair on to ApplyCameraLanguage. The text goes into the menu, the longer status tip into
// the window's status bar while the item is highlighted.
void WindowActions::ApplyViewLanguage(Language language)
{
    QAction* spaceTime = Action(Item::SpaceTime);
    QAction* measurements = Action(Item::Measurements);
    QAction* legend = Action(Item::Legend);
    QAction* projector = Action(Item::Projector);
    spaceTime->setText(Say(language, "Raum-Zeit-Diagramm", "Space-time diagram"));
    measurements->setText(Say(language, "Messwerte", "Measurements"));
    legend->setText(Say(language, "Legende", "Legend"));
    spaceTime->setStatusTip(Say(language, "Unter der Draufsicht: Weltlinien, Aussendung und Lichtwege über der Zeit",
                                "Below the plan view: worldlines, emission and light paths over time"));
    measurements->setStatusTip(Say(language, "Eine Tabelle der Längen, Zeiten und Winkel des Bildes",
                                   "A table of the picture's lengths, times and angles"));
    legend->setStatusTip(Say(language, "Welche Linie was bedeutet", "What each line means"));
    projector->setText(Say(language, "Projektor", "Projector"));
    projector->setStatusTip(Say(language, "Dickere Linien, größere Schrift und helle Achsen für den Beamer",
                                "Thicker lines, larger letters and bright axes for a projector"));
    ApplyCameraLanguage(language);
    QAction* visibility = Action(Item::Visibility);
    visibility->setText(Say(language, "Sichtbarkeit", "Visibility"));
    visibility->setStatusTip(Say(language, "Was das Objekt von sich selbst verdeckt: blass und gestrichelt",
                                 "What the object hides of itself: dim and dashed"));
}

// Changes texts only: the Doppler item is renamed even while it is disabled, so it already reads
// correctly when the camera picture is switched on.
void WindowActions::ApplyCameraLanguage(Language language)
{
    QAction* camera = Action(Item::Camera);
    QAction* doppler = Action(Item::Doppler);
    camera->setText(Say(language, "Kamerabild", "Camera picture"));
    camera->setStatusTip(Say(language, "Was die Kamera fotografiert, in drei Dimensionen, neben dem ruhenden Objekt",
                             "What the camera photographs, in three dimensions, beside the object at rest"));
    doppler->setText(Say(language, "Dopplerfarben", "Doppler colours"));
    doppler->setStatusTip(Say(language, "Das Kamerabild in den Farben und der Helligkeit des Dopplereffekts",
                              "The camera picture in the colours and brightness of the Doppler effect"));
}

} // namespace lumorra
