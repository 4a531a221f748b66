#pragma once
// The window's menus, their items and the language of their texts: "Aktion",
// "Grafik" and "Hilfe" with their shortcuts and status tips, and F10, which
// opens the menu bar as desktop programs do. Menu captions are German as the
// program has always had them (also before a language is chosen), English
// when English is chosen; the menus open with Alt and their underlined
// letter. The items' commands are the window's business: it connects each
// item's triggered signal.

#include "kernel/language.h"
#include "picture/look.h"
#include "picture/views.h"

#include <QObject>
#include <QString>
#include <array>

class QAction;
class QMainWindow;
class QMenu;

namespace lumorra {

class DrawingSurface;

class WindowActions : public QObject {
    Q_OBJECT
public:
    enum class Item {
        Start, Parameters, Information, Quit,
        Colour, Clear, Bitmap, ToClipboard, FromClipboard, SavePicture, LoadPicture,
        Compare, FitView, SpaceTime, Measurements, Legend, Camera, Doppler, Projector, Visibility,
        StyleClassic, StyleModern, StyleLight,
        KeyHelp, About, MenuBar,
        Count
    };

    // Fills window's menu bar; saveAnimation ("Animation speichern...") stands before "Grafik laden".
    WindowActions(QMainWindow* window, QAction* saveAnimation);

    QAction* Action(Item item) const { return actions_[std::size_t(item)]; }

    // The views beyond the plan view, as their items are checked.
    ExtraViews CheckedViews() const;
    void CheckViews(const ExtraViews& views);
    // The style's item of the three in "Stil", and the style of an item of them.
    static Item StyleItem(PictureStyle style);
    void CheckStyle(PictureStyle style);
    // The picture menu as the surface stands: bitmap mode, the clipboard items
    // and the colour item's caption.
    void ShowSurfaceState(const DrawingSurface& surface);
    // F10: the first menu opened.
    void OpenMenuBar();
    void ApplyLanguage(Language language);

private:
    QAction* AddItem(QMenu* menu, Item item, const char* name, const QString& caption, const QKeySequence& shortcut);
    void CreateActionMenu();
    void CreatePictureMenu(QAction* saveAnimation);
    void CreateStyleMenu();
    void CreateHelpMenu();
    void ApplyPictureLanguage(Language language);
    void ApplyViewLanguage(Language language);
    void ApplyCameraLanguage(Language language);
    void ApplyStyleLanguage(Language language);
    QString ColourItemText() const;

    QMainWindow* window_;
    std::array<QAction*, std::size_t(Item::Count)> actions_{};
    QMenu* actionMenu_ = nullptr;    // "Aktion"
    QMenu* pictureMenu_ = nullptr;   // "Grafik"
    QMenu* styleMenu_ = nullptr;     // "Stil", in "Grafik"
    QMenu* helpMenu_ = nullptr;      // "Hilfe"
    Language language_ = Language::Unchosen;   // none applied yet: German
    QString colourCaption_ = QStringLiteral("farbig");   // the surface's, in German
};

} // namespace lumorra
