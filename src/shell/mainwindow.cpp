#include "shell/mainwindow.h"

#include "shell/animationjob.h"
#include "shell/keymap.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QScreen>
#include <QSlider>
#include <QTranslator>
#include <QWindow>

namespace lumorra {

namespace {

constexpr int StatusBarRows = 22;      // height of Panel1
constexpr int PanelInset = 2;          // Panel1's border and bevel
constexpr int PictureHeight = 747;     // GrafikBMP's designed height

// GrafikBMP keeps its designed height on small screens, but reaches down to
// the status bar on taller ones: the scene is laid out on the whole drawing
// area, and a picture cut off at row 747 would hide its lower part.
int PictureRows(int clientHeight)
{
    return std::max(PictureHeight, clientHeight - StatusBarRows);
}

void StylePanel(QLabel* panel, const QColor& color)
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(16);
    panel->setFont(font);
    QPalette pal = panel->palette();
    pal.setColor(QPalette::WindowText, color);
    panel->setPalette(pal);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    panel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    panel->setTextFormat(Qt::PlainText);
}

QString FileChosen(QWidget* parent, const QString& proposal, bool save, int language)
{
    QFileDialog dialog(parent);
    dialog.setObjectName(save ? QStringLiteral("SaveDialog") : QStringLiteral("OpenDialog"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QStringLiteral("BMP"));
    const QString bitmaps = QStringLiteral("Bitmap-Dateien (*.BMP *.bmp)");
    if (save) {
        // A lossless PNG with a colour table beside the BMP, which stays the first choice.
        const QString pngs = language == 1 ? QStringLiteral("PNG-Bilder (*.png *.PNG)")
                                           : QStringLiteral("PNG pictures (*.png *.PNG)");
        dialog.setNameFilters({bitmaps, pngs});
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, pngs](const QString& filter) {
            dialog.setDefaultSuffix(filter == pngs ? QStringLiteral("png") : QStringLiteral("BMP"));
        });
    } else {
        dialog.setNameFilter(bitmaps);
    }
    if (!proposal.isEmpty())
        dialog.selectFile(proposal);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

} // namespace

QString CaptionText(const QString& programTitle, const QString& captionStatus)
{
    if (captionStatus.isEmpty())
        return programTitle;
    return programTitle + QStringLiteral(": ") + captionStatus;
}

// ---- Widgets ------------------------------------------------------------------

ClientArea::ClientArea(TGrundfenster& window) : QWidget(nullptr), w_(window)
{
    setObjectName(QStringLiteral("ClientArea"));
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ClientArea::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    const QRect r = e->rect();
    const QColor windowColour(ToQRgb(w_.WindowColor()));
    if (!w_.Surface().DrawToBitmap) {
        // Window mode: the window's own surface, which is as large as the screen.
        const QImage& image = w_.Surface().WindowCanvas().image();
        const QRect inside = r.intersected(QRect(QPoint(0, 0), image.size()));
        if (inside != r)
            p.fillRect(r, windowColour);
        if (!inside.isEmpty())
            p.drawImage(inside.topLeft(), image, inside);
        w_.Loop.ImagePainted(image.cacheKey());
    } else {
        p.fillRect(r, windowColour);
    }
}

void ClientArea::resizeEvent(QResizeEvent*)
{
    w_.OnResize();
}

void ClientArea::mousePressEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    w_.OnMouseDown(pos.x(), pos.y(), e->buttons());
}

void ClientArea::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    w_.OnMouseMove(pos.x(), pos.y(), e->buttons());
}

PictureControl::PictureControl(TGrundfenster& window, QWidget* parent) : QWidget(parent), w_(window)
{
    setObjectName(QStringLiteral("GrafikBMP"));
    setMouseTracking(true);
    // It paints every pixel itself; its frames then leave the client area alone.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureControl::paintEvent(QPaintEvent* e)
{
    QPainter p(this);
    const QRect r = e->rect();
    const Canvas* bitmap = w_.Surface().OffscreenBitmap();
    if (bitmap == nullptr) {
        p.fillRect(r, QColor(ToQRgb(w_.WindowColor())));
        return;
    }
    const QImage& image = bitmap->image();
    const QRect inside = r.intersected(QRect(QPoint(0, 0), image.size()));
    if (inside != r)
        p.fillRect(r, QColor(ToQRgb(w_.WindowColor())));
    if (!inside.isEmpty())
        p.drawImage(inside.topLeft(), image, inside);
    w_.Loop.ImagePainted(image.cacheKey());
}

void PictureControl::mousePressEvent(QMouseEvent* e)
{
    e->accept();  // acts at the release
}

void PictureControl::mouseReleaseEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    w_.OnMouseDown(pos.x(), pos.y(), e->buttons());
}

void PictureControl::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    w_.OnMouseMove(pos.x(), pos.y(), e->buttons());
}

InfoBox::InfoBox(TGrundfenster& window, QWidget* parent) : QWidget(parent), w_(window)
{
    setObjectName(QStringLiteral("PaintBox"));
}

void InfoBox::SetPage(InfoPage page)
{
    page_ = std::move(page);
    setGeometry(page_.geometry);
    update();
}

void InfoBox::paintEvent(QPaintEvent*)
{
    // Nothing while InfoText is parked for a text page: the page stays in view.
    if (w_.K.InfoText.isEmpty() || !page_.canvas)
        return;
    QPainter p(this);
    p.drawImage(0, 0, page_.canvas->image());
}

void InfoBox::mousePressEvent(QMouseEvent* e)
{
    e->accept();
}

void InfoBox::mouseReleaseEvent(QMouseEvent* e)
{
    e->accept();
    if (rect().contains(e->position().toPoint()))
        w_.PaintBoxClick();
}

void InfoBox::mouseMoveEvent(QMouseEvent* e)
{
    e->accept();
}

void StatusFrame::mousePressEvent(QMouseEvent* e) { e->accept(); }
void StatusFrame::mouseReleaseEvent(QMouseEvent* e) { e->accept(); }
void StatusFrame::mouseMoveEvent(QMouseEvent* e) { e->accept(); }
void StatusPanel::mousePressEvent(QMouseEvent* e) { e->accept(); }
void StatusPanel::mouseReleaseEvent(QMouseEvent* e) { e->accept(); }
void StatusPanel::mouseMoveEvent(QMouseEvent* e) { e->accept(); }

// ---- The window ---------------------------------------------------------------

TGrundfenster::TGrundfenster(Kernel& kernel) : K(kernel), Loop(kernel)
{
    setObjectName(QStringLiteral("Grundfenster"));
    previousHost_ = K.Host;
    K.Host = this;
    EndProgram = [](int code) { QCoreApplication::exit(code); };
    ChooseSaveFile = [this](const QString& proposal) { return FileChosen(this, proposal, true, K.Language); };
    ChooseLoadFile = [this](const QString& proposal) { return FileChosen(this, proposal, false, K.Language); };

    Client = new ClientArea(*this);
    setCentralWidget(Client);
    GrafikBMP = new PictureControl(*this, Client);
    GrafikBMP->setGeometry(0, 0, Client->width(), PictureHeight);
    GrafikBMP->hide();
    PaintBox = new InfoBox(*this, Client);
    PaintBox->setGeometry(222, 34, 427, 427);
    Panel1 = new StatusFrame(Client);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(1);
    Panel1->setAutoFillBackground(true);
    Panel2 = new StatusPanel(Panel1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    StylePanel(Panel2, Qt::red);
    Panel3 = new StatusPanel(QStringLiteral(" "), Panel1);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    StylePanel(Panel3, QColor(0, 128, 0));
    CreateMenu();
    setGeometry(251, 111, 499, 391);

    // Creation.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize display = screen ? screen->geometry().size() : QSize(1024, 768);
    K.DisplayWidth = display.width();
    K.DisplayHeight = display.height();
    surface_ = std::make_unique<DrawingSurface>(K, [this] { return Client->size(); });
    surface_->Panel2Height = [this] { return Panel2->height(); };
    surface_->Changed = [this] {
        UpdateGrafikMenu();
        ShowPicture(false);
    };
    // The window's font (Courier New, 13 pixels) and its character cell.
    K.UseWindowFont();
    Information->setEnabled(!K.InfoText.isEmpty());
    shownTitle_ = K.ProgramTitle;
    shownStatus_.clear();
    setWindowTitle(K.ProgramTitle);
    OnResize();
    K.SetTextCursor(K.CharWidth, K.CharHeight);
    K.ResetColorTable();

    created_ = true;

    Loop.RefreshStatus = [this] {
        ApplyLanguage(K.Language);
        UpdateRunControls();
        return RefreshCaptionAndPanels();
    };
    Loop.ShowFrame = [this] {
        ShowPicture(true);
        UpdateRunControls();
    };
    Loop.ReportError = [this](const QString& message) { ReportError(message); };
    Loop.Start();
}

TGrundfenster::~TGrundfenster()
{
    Loop.Stop();
    // An export under way stops and takes its unfinished file with it.
    exportJob_.reset();
    // The kernel may outlive the window: it must not ask a destroyed one.
    if (K.Host == this)
        K.Host = previousHost_;
    if (windowHandle())
        windowHandle()->removeEventFilter(this);
}

void TGrundfenster::CreateMenu()
{
    auto item = [this](QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut,
                       void (TGrundfenster::*handler)()) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(shortcut);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    AktionMenu = menuBar()->addMenu(QStringLiteral("Aktion"));
    AktionMenu->setObjectName(QStringLiteral("AktionMenu"));
    EingabeItem = item(AktionMenu, "EingabeItem", QStringLiteral("Start"), QKeySequence(Qt::CTRL | Qt::Key_R),
                       &TGrundfenster::EingabeItemClick);
    Information = item(AktionMenu, "Information", QStringLiteral("Information"),
                       QKeySequence(Qt::CTRL | Qt::Key_I), &TGrundfenster::InformationClick);
    EndeItem = item(AktionMenu, "EndeItem", QStringLiteral("Ende"), QKeySequence(Qt::CTRL | Qt::Key_C),
                    &TGrundfenster::EndeItemClick);

    Grafik = menuBar()->addMenu(QStringLiteral("Grafik"));
    Grafik->setObjectName(QStringLiteral("Grafik"));
    farbigItem = item(Grafik, "farbigItem", QStringLiteral("farbig"), QKeySequence(), &TGrundfenster::farbigItemClick);
    Grafikloeschen = item(Grafik, "Grafikloeschen", QStringLiteral("Grafik löschen"), QKeySequence(Qt::CTRL | Qt::Key_L),
                          &TGrundfenster::GrafikloeschenClick);
    GrafikinBitmap = item(Grafik, "GrafikinBitmap", QStringLiteral("Grafik in Bitmap"),
                          QKeySequence(Qt::CTRL | Qt::Key_B), &TGrundfenster::GrafikinBitmapClick);
    GrafikinBitmap->setCheckable(true);
    BMP2Clpbrd = item(Grafik, "BMP2Clpbrd", QStringLiteral("Bitmap -> ClipBoard"), QKeySequence(),
                      &TGrundfenster::BMP2ClpbrdClick);
    ClpBrd2BMP = item(Grafik, "ClpBrd2BMP", QStringLiteral("Clipboard -> Bitmap"), QKeySequence(),
                      &TGrundfenster::ClpBrd2BMPClick);
    Grafikspeichern = item(Grafik, "Grafikspeichern", QStringLiteral("Grafik speichern"),
                           QKeySequence(Qt::CTRL | Qt::Key_S), &TGrundfenster::GrafikspeichernClick);
    Grafikladen = item(Grafik, "Grafikladen", QStringLiteral("Grafik laden"), QKeySequence(Qt::ALT | Qt::Key_S),
                       &TGrundfenster::GrafikladenClick);
    BMP2Clpbrd->setEnabled(false);
    ClpBrd2BMP->setEnabled(false);
    CreateRunControls();
}

int TGrundfenster::ClientWidth() const { return Client->width(); }
int TGrundfenster::ClientHeight() const { return Client->height(); }
int TGrundfenster::StatusBarHeight() const { return Panel1->height(); }

void TGrundfenster::SetWindowColor(PackedColor color)
{
    windowColor_ = color;
    // Where nothing is drawn a window shows its colour: its own surface takes
    // the new one (the start-up sets it before anything is drawn there). The
    // off-screen bitmap keeps its picture.
    Canvas& own = surface_->WindowCanvas();
    const PackedColor brush = own.brushColor;
    own.brushColor = color;
    own.fillRect(0, 0, own.width(), own.height());
    own.brushColor = brush;
    Client->update();
}

// ---- Run loop -------------------------------------------------------------------

bool TGrundfenster::RefreshCaptionAndPanels()
{
    bool changed = false;
    // Compared with what was last shown, so an unchanged tick builds no string.
    if (K.CaptionStatus != shownStatus_ || K.ProgramTitle != shownTitle_) {
        shownStatus_ = K.CaptionStatus;
        shownTitle_ = K.ProgramTitle;
        const QString caption = CaptionText(shownTitle_, shownStatus_);
        if (windowTitle() != caption)
            setWindowTitle(caption);
        changed = true;
    }
    if (Panel2->text() != K.StatusLeft) {
        Panel2->setText(K.StatusLeft);
        changed = true;
    }
    if (Panel3->text() != K.StatusRight) {
        Panel3->setText(K.StatusRight);
        changed = true;
    }
    if (Panel1->x() != 0)
        Panel1->move(0, Panel1->y());
    return changed;
}

void TGrundfenster::ShowPicture(bool now)
{
    QWidget* shown = surface_->DrawToBitmap ? static_cast<QWidget*>(GrafikBMP) : static_cast<QWidget*>(Client);
    if (!now) {
        shown->update();
        return;
    }
    // Painted now, not at the next paint event: the step's next frame may
    // follow within a millisecond, and every frame drawn is to be seen.
    shown->repaint();
}

void TGrundfenster::ReportError(const QString& message)
{
    if (errorBoxOpen_)
        return;
    errorBoxOpen_ = true;
    ++errorsShown_;
    QMessageBox::critical(this, K.ProgramTitle, message);
    errorBoxOpen_ = false;
}

void TGrundfenster::Guarded(const std::function<void()>& command)
{
    Wake();
    try {
        command();
    } catch (const std::exception& e) {
        ReportError(QString::fromUtf8(e.what()));
    }
}

// ---- Layout and paint -------------------------------------------------------------

void TGrundfenster::OnResize()
{
    lastResize_ = K.Time->Now();
    const int width = Client->width();
    const int height = Client->height();
    Panel1->setGeometry(Panel1->x(), height - StatusBarRows, width, StatusBarRows);
    const int inner = StatusBarRows - 2 * PanelInset;
    Panel2->setGeometry(PanelInset, PanelInset, width / 2, inner);
    Panel3->setGeometry(PanelInset + width / 2, PanelInset, std::max(0, width - 2 * PanelInset - width / 2), inner);
    LayoutStatusRight();
    GrafikBMP->setGeometry(0, 0, width, PictureRows(height));
    // The information page stands in the middle of the window; it is first
    // drawn when the window is shown, with the colours in place.
    if (created_ && !PaintBox->isHidden())
        ShowInformation();
}

void TGrundfenster::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (!exposeFilterInstalled_ && windowHandle()) {
        // The first expose tells whether a window manager placed the window.
        windowHandle()->installEventFilter(this);
        exposeFilterInstalled_ = true;
    }
}

bool TGrundfenster::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == windowHandle() && e->type() == QEvent::Expose) {
        // Without a window manager nobody maximizes the window (a bare X
        // server, where it also has no frame): take the screen ourselves.
        if (!maximizeChecked_ && isVisible()) {
            maximizeChecked_ = true;
            const QScreen* s = screen();
            if (isMaximized() && s && frameGeometry() == geometry() && geometry() != s->availableGeometry())
                setGeometry(s->availableGeometry());
        }
    }
    return QMainWindow::eventFilter(watched, e);
}

// ---- Commands -----------------------------------------------------------------------

void TGrundfenster::EingabeItemClick()
{
    Wake();
    Loop.StepEnabled = false;
    if (!PaintBox->isHidden())
        PaintBox->hide();
    // The questions clear the picture: no run is shown while they are asked.
    TimeSlider->hide();
    TimeLabel->hide();
    LayoutStatusRight();
    try {
        if (K.InputProcedure)
            K.InputProcedure();
        Loop.StepEnabled = true;
    } catch (const ProgramEnding&) {
        // "Abbruch": the event loop is returning and takes the window with it.
        Loop.Stop();
        return;
    } catch (const std::exception& e) {
        // The step stays off until a Start completes.
        ShowPicture(false);
        ReportError(QString::fromUtf8(e.what()));
    }
    ShowPicture(false);
    UpdateRunControls();
}

void TGrundfenster::InformationClick()
{
    ShowInformation();
}

void TGrundfenster::PaintBoxClick()
{
    PaintBox->hide();
}

void TGrundfenster::EndeItemClick()
{
    close();
}

void TGrundfenster::closeEvent(QCloseEvent* e)
{
    e->accept();
    if (ending_)
        return;
    ending_ = true;
    Loop.Stop();
    if (EndProgram)
        EndProgram(0);
}

void TGrundfenster::UpdateGrafikMenu()
{
    GrafikinBitmap->setChecked(surface_->BitmapChecked());
    BMP2Clpbrd->setEnabled(surface_->ToClipboardEnabled());
    ClpBrd2BMP->setEnabled(surface_->FromClipboardEnabled());
    if (farbigItem->text() != surface_->ColorItemCaption)
        farbigItem->setText(surface_->ColorItemCaption);
    GrafikBMP->setVisible(surface_->DrawToBitmap);
}

void TGrundfenster::GrafikinBitmapClick()
{
    Guarded([this] { surface_->GrafikinBitmapClick(); });
    UpdateGrafikMenu();
}

void TGrundfenster::farbigItemClick()
{
    Guarded([this] { surface_->farbigItemClick(); });
    UpdateGrafikMenu();
}

void TGrundfenster::GrafikloeschenClick()
{
    Guarded([this] { surface_->GrafikloeschenClick(); });
    ShowPicture(false);
}

void TGrundfenster::BMP2ClpbrdClick()
{
    Guarded([this] { surface_->BMP2ClpbrdClick(); });
    UpdateGrafikMenu();
}

void TGrundfenster::ClpBrd2BMPClick()
{
    Guarded([this] { surface_->ClpBrd2BMPClick(); });
    UpdateGrafikMenu();
    ShowPicture(false);
}

void TGrundfenster::GrafikspeichernClick()
{
    Guarded([this] { surface_->GrafikspeichernClick(ChooseSaveFile, 0, 0); });
}

void TGrundfenster::GrafikladenClick()
{
    Guarded([this] { surface_->GrafikladenClick(ChooseLoadFile); });
    ShowPicture(false);
}

// ---- Information page and text pages ----------------------------------------------

void TGrundfenster::ShowInformation()
{
    Wake();
    if (K.InfoText.isEmpty())
        return;
    PaintBox->SetPage(DrawInformationPage(K, Client->size()));
    PaintBox->setCursor(Qt::BlankCursor);
    PaintBox->show();
}

void TGrundfenster::ShowTextFile(const QString& fileName, int fontSize)
{
    Wake();
    lumorra::ShowTextFile(K, Pages, fileName, fontSize);
    PaintBox->update();
    ShowPicture(false);
}

// ---- Keys and mouse -------------------------------------------------------------------

bool TGrundfenster::IsShortcut(const QKeyEvent* e) const
{
    const QKeySequence pressed(e->keyCombination());
    for (const QMenu* menu : {AktionMenu, Grafik})
        for (const QAction* action : menu->actions())
            if (!action->shortcut().isEmpty() && action->shortcut() == pressed)
                return true;
    return false;
}

bool TGrundfenster::event(QEvent* e)
{
    // A menu shortcut never reaches keyPressEvent, but it is a key down all the same.
    if (e->type() == QEvent::ShortcutOverride && !PaintBox->isHidden())
        PaintBox->hide();
    return QMainWindow::event(e);
}

void TGrundfenster::keyPressEvent(QKeyEvent* e)
{
    Wake();
    OnKeyDown(e->key());
    // A menu shortcut queues nothing, also when its item is disabled.
    if (IsShortcut(e))
        return;
    const QByteArray codes = CharacterCodes(e->key(), e->modifiers(), e->text());
    for (const char code : codes)
        OnKeyPressed(static_cast<unsigned char>(code));
}

void TGrundfenster::OnKeyDown(int qtKey)
{
    if (!PaintBox->isHidden())
        PaintBox->hide();
    // The time controls: these keys move through the run and are not queued.
    if (TimeKey(qtKey))
        return;
    const int code = KeyDownCode(qtKey);
    if (code != 0)
        K.QueueKey(static_cast<unsigned char>(code));
}

void TGrundfenster::OnKeyPressed(unsigned char code)
{
    if (!PaintBox->isHidden())
        PaintBox->hide();
    K.QueueKey(code);
    if (DismissTextPage(K, Pages))
        ShowPicture(false);
}

void TGrundfenster::OnMouseMove(int x, int y, Qt::MouseButtons buttons)
{
    MouseX = x;
    MouseY = y;
    MouseButtons = MouseButtonCode(buttons);
    RulerMove(x, y, buttons);
}

void TGrundfenster::OnMouseDown(int x, int y, Qt::MouseButtons buttons)
{
    Wake();
    MouseX = x;
    MouseY = y;
    MouseButtons = MouseButtonCode(buttons);
    if (DismissTextPage(K, Pages))
        ShowPicture(false);
    if (!PaintBox->isHidden())
        PaintBox->hide();
    RulerPress(x, y, buttons);
}

} // namespace lumorra
