/*
 * Shows a document page by page in a modal window, with buttons to turn pages, zoom, print and
 * save as PDF. `wpreview` holds the page number and the zoom step and passes both to `PageView`,
 * which sizes itself and paints the page. `Desk` scrolls that view and reports a wheel turned past
 * its edge, which turns the page. The document is held by reference throughout and must outlive
 * the window.
 */
#include "forms/printing/preview.h"

#include "core/reports.h"
#include "forms/printing/document_output.h"
#include "forms/printing/printer_chooser.h"

#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace nivar {
namespace {

// Percentages, chosen by index. The preview starts at index 2, which has to match the "100 %"
// first written on its label.
constexpr std::array zoomSteps{50, 75, 100, 125, 150, 200, 300};
// Pixels left free on each side of the sheet; the shadow, offset by 3, falls within them.
constexpr int surround = 14;

/// One page, as a sheet on a grey desk.
class PageView : public QWidget {
public:
    explicit PageView(const Document& document) : document_(document) {}

    void display(int page, int percent) {
        page_ = page;
        // Pixels per point, at 72 points to the inch: 150 percent on a 96 dpi screen gives 1.5 *
        // 96 / 72 = 2.
        scale_ = percent / 100.0 * logicalDpiY() / 72;
        // Follows the scale, from which `sheet()` gets its size. A page 600 points wide at scale 2
        // makes a widget of 1200 + 28 = 1228 pixels.
        setFixedSize(sheet().size() + QSize(2 * surround, 2 * surround));
        // Another page of the same size does not resize the widget, so the repaint has to be asked
        // for.
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(sheet().translated(3, 3), QColor(0, 0, 0, 60));
        painter.fillRect(sheet(), Qt::white);
        // Keeps the page's drawing off the desk. It is set before the translation because
        // `sheet()` is in the widget's own coordinates.
        painter.setClipRect(sheet());
        painter.translate(surround, surround);
        painter.scale(scale_, scale_);
        document_.paint(painter, page_);
    }

private:
    QRect sheet() const { return {QPoint(surround, surround), (document_.pageSize() * scale_).toSize()}; }

    const Document& document_;
    int page_ = 0;
    double scale_ = 1;
};

class Desk : public QScrollArea {
public:
    explicit Desk(QWidget* page) {
        setWidget(page);
        // `setWidget` turns this on, so it is turned off afterwards; the desk's colour then shows
        // around the sheet.
        page->setAutoFillBackground(false);
        setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }

    /// Told when the wheel is turned past the top (-1) or the bottom (1).
    std::function<void(int step)> onEdge;

protected:
    // The scroll area receives its viewport's paint events here, so the painter has to open on the
    // viewport.
    void paintEvent(QPaintEvent*) override { QPainter(viewport()).fillRect(viewport()->rect(), QColor(0x8a939c)); }
    // A page that fits has its minimum equal to its maximum, so every vertical turn moves to
    // another page. `onEdge` must be set by then, as calling an empty function throws.
    void wheelEvent(QWheelEvent* event) override {
        const QScrollBar& bar = *verticalScrollBar();
        const int turn = event->angleDelta().y();
        if ((turn < 0 && bar.value() == bar.maximum()) || (turn > 0 && bar.value() == bar.minimum()))
            onEdge(turn < 0 ? 1 : -1);
        else
            QScrollArea::wheelEvent(event);
    }
};

/// The preview window.
class wpreview : public Form {
public:
    wpreview(Workspace& workspace, const Document& document)
        : Form(workspace, "wpreview", "Vista Preliminar"), document_(document) {
        setWindowFlag(Qt::WindowMaximizeButtonHint);
        // A page is read at the size of the screen, not at the bar's.
        alwaysResizable = true;
        desk_->onEdge = [this](int step) { act([&] { rollOver(step); }); };
        setBody(Down{bar(), desk_});
        resize(screen()->availableSize() * 0.85);
        // Comes after `setBody`, since it writes into the page field and needs the controls to
        // exist.
        goTo(0);
    }

protected:
    /// Unlike other forms it can always be resized.
    bool event(QEvent* event) override {
        const bool handled = Form::event(event);
        // Applied after the form's own handling of the event, so that this constraint is the one
        // that stands.
        if (event->type() == QEvent::Polish)
            layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
        return handled;
    }

private:
    Item bar() {
        const auto tool = [](const char* name, const char* icon, const char* tip, const QKeySequence& key,
                             Action action) {
            return comando(name, {}, std::move(action)).icon(icon).tip(tip).key(key);
        };
        const Condition hasEarlier = [this] { return page_ > 0; };
        const Condition hasLater = [this] { return page_ < lastPage(); };
        // The field counts from 1 and `page_` from 0. Typing 99 in a document of 5 pages asks for
        // 98, which `goTo` limits to 4, and the field then reads 5.
        const Action goToTyped = [this] { goTo(int((*this)["pagina"].value().integer()) - 1); };
        return Across{
            tool("cmdPrimera", "chevron-bar-left", "Primera página", Qt::Key_Home, [this] { goTo(0); })
                .enabledIf(hasEarlier),
            tool("cmdAnterior", "chevron-left", "Página anterior", Qt::Key_PageUp, [this] { goTo(page_ - 1); })
                .enabledIf(hasEarlier),
            numero("pagina", "Página", "99999").suffix(QString("de %1").arg(document_.pageCount())).onLeave(goToTyped),
            tool("cmdSiguiente", "chevron-right", "Página siguiente", Qt::Key_PageDown, [this] { goTo(page_ + 1); })
                .enabledIf(hasLater),
            tool("cmdUltima", "chevron-bar-right", "Última página", Qt::Key_End, [this] { goTo(lastPage()); })
                .enabledIf(hasLater),
            stretch(),
            tool("cmdAlejar", "zoom-out", "Alejar", Qt::Key_Minus, [this] { zoomBy(-1); }),
            etiqueta("100 %", "zoom"),
            tool("cmdAcercar", "zoom-in", "Acercar", Qt::Key_Plus, [this] { zoomBy(1); }),
            stretch(),
            comando("cmdImprimir", "Imprimir", [this] { print(); }).icon("printer").key(Qt::CTRL | Qt::Key_P).primary(),
            comando("cmdPdf", "Guardar PDF", [this] { saveDocument(*this, document_); })
                .icon("file-earmark-pdf")
                .key(Qt::CTRL | Qt::Key_S),
            cancelar("&Cerrar")};
    }

    int lastPage() const { return document_.pageCount() - 1; }

    // Every change of page passes through here, which keeps the view, the field and `page_` in
    // step. The document needs at least one page, or the limits of the clamp would cross.
    void goTo(int page) {
        page_ = std::clamp(page, 0, lastPage());
        view_->display(page_, zoomSteps[zoom_]);
        (*this)["pagina"].set(page_ + 1);
        desk_->verticalScrollBar()->setValue(0);
        desk_->setFocus();
    }

    // Returns at either end of the document, where `goTo` would stay on the same page but jump to
    // its top.
    void rollOver(int step) {
        if (page_ + step < 0 || page_ + step > lastPage())
            return;
        goTo(page_ + step);
        // Going back lands at the foot of the earlier page, so reading continues upwards. It
        // follows `goTo`, which scrolls to the top.
        if (step < 0)
            desk_->verticalScrollBar()->triggerAction(QScrollBar::SliderToMaximum);
    }

    void zoomBy(int steps) {
        // Moves by steps of the list, not by percent: one step up from 150 is 200, and at 300 it
        // stays.
        zoom_ = std::clamp(zoom_ + steps, 0, int(zoomSteps.size()) - 1);
        view_->display(page_, zoomSteps[zoom_]);
        control<QLabel>("zoom").setText(QString("%1 %").arg(zoomSteps[zoom_]));
    }

    void print() {
        // No choice of printer means no printing, and the preview stays open.
        if (const auto choice = askPrinter(workspace, currentPrinter(session), true))
            printDocument(*this, document_, *choice);
    }

    const Document& document_;
    // Members are initialised in the order declared: the view needs `document_`, and the desk
    // needs the view.
    PageView* view_ = new PageView(document_);
    Desk* desk_ = new Desk(view_);
    int page_ = 0;
    int zoom_ = 2;
};

} // namespace

void showPreview(Workspace& workspace, const Document& document) {
    wpreview(workspace, document).showModal();
}

} // namespace nivar
