/*
 * Shows one button for each shortcut of the signed-on user and keeps the buttons in a map by
 * option code. Accesos_directos rebuilds that map from the database; a drag moves a button on the
 * screen alone, and guardaposicion is what writes the places back. A click returns to the desktop
 * as a code, which is resolved to a menu bar and passed to the runner given at construction.
 * Context menu commands run inside guarded.
 */
#include "app/desktop/desktop.h"

#include "core/errors.h"
#include "core/session_core.h"
#include "forms/form.h"
#include "forms/style.h"

#include <QMenu>
#include <QPainter>

namespace nivar {
namespace {

/// Where the stored position (0, 0) lies.
constexpr QPoint origin(28, 24);
constexpr QSize iconBox(308, 34);
constexpr int watermarkSize = 260;

// The shortcut's own picture wins if it loads. Otherwise the icon of the menu pad stands in, and a
// question mark where the code names no bar.
QIcon pictureOf(const Row& shortcut) {
    if (const QPixmap own(shortcut.text("cpathimage")); !own.isNull())
        return own;
    const std::optional<ShortcutTarget> target = shortcutTarget(shortcut.text("cidopcion"));
    return icon(target ? target->pad->icon : "question-circle");
}

} // namespace

class Desktop::ShortcutIcon : public QPushButton {
public:
    ShortcutIcon(Desktop& desktop, const Row& shortcut)
        : QPushButton(&desktop), desktop_(desktop), code_(shortcut.text("cidopcion")) {
        const QString name = shortcut.text("cdescripci");
        setObjectName("acceso" + code_);
        // The text gets 248 of the 308 pixels, the rest being for icon and margins. It is
        // shortened before each & is doubled, so that the doubling does not count as width; a
        // single & would be taken as the mark of an access letter.
        setText("  " + fontMetrics().elidedText(name, Qt::ElideRight, iconBox.width() - 60).replace('&', "&&"));
        setAccessibleName(name);
        setIcon(pictureOf(shortcut));
        setIconSize({20, 20});
        setFixedSize(iconBox);
        setStyleSheet("text-align: left");
        setAutoDefault(true);
        // Queued, because the command may change the user and so rebuild the icons, which deletes
        // this very button; by then its click has been fully handled. The code is captured as a
        // copy for the same reason.
        connect(
            this, &QPushButton::clicked, &desktop, [&desktop, code = code_] { desktop.runShortcut(code); },
            Qt::QueuedConnection);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        grip_ = event->pos();
        dragging_ = false;
        QPushButton::mousePressEvent(event);
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        // Once the pointer has gone far enough the drag lasts until the next press, even if the
        // pointer comes back to where it began.
        dragging_ = dragging_ || (event->pos() - grip_).manhattanLength() > QApplication::startDragDistance();
        if (!dragging_)
            return;
        // A button that is no longer down emits no click on release, so the end of a drag does not
        // run the shortcut.
        setDown(false);
        const QPoint wanted = mapToParent(event->pos()) - grip_;
        // Keeps the whole icon inside the desktop: at a width of 800, x stays between 0 and 492.
        // The minimum size set by Desktop keeps both upper bounds positive.
        move(qBound(0, wanted.x(), desktop_.width() - width()), qBound(0, wanted.y(), desktop_.height() - height()));
    }

    void contextMenuEvent(QContextMenuEvent* event) override { desktop_.showIconMenu(code_, event->globalPos()); }

private:
    Desktop& desktop_;
    QString code_;
    QPoint grip_;
    bool dragging_ = false;
};

Desktop::Desktop(Workspace& workspace, Runner run)
    : workspace_(workspace), run_(std::move(run)), menu_(new QMenu(this)) {
    setObjectName("objprincipal");
    setMinimumSize(iconBox.width() * 2, 300);
    menu_->setObjectName("acceso");
    addCommand(*menu_, "&Accesos directos", [this] { editShortcuts(); });
    addCommand(*menu_, "&Ordenar por nombre", [this] { Accesos_directos(Order::ByName); });
    addCommand(*menu_, "&Guardar configuración", [this] { guardaposicion(); });
    menu_->addSeparator();
    addCommand(*menu_, "&Eliminar todos", [this] { eliminaraccesos(); });
}

void Desktop::addCommand(QMenu& menu, const QString& caption, std::function<void()> command) {
    menu.addAction(caption, this, [this, command] { guarded(workspace_.session, command); });
}

void Desktop::Accesos_directos(Order order) {
    // The map is emptied before the buttons are deleted, so it holds no dangling pointers if the
    // read below fails.
    qDeleteAll(std::exchange(icons_, {}));
    // The hint for an empty desktop is painted according to the map, which has just changed.
    update();
    Session& session = workspace_.session;
    // The query already sorts by name. The saved order sorts by x and then y, which goes down one
    // column before the next.
    const Table byName = shortcutsOf(session, session.vpbc_codusuario);
    // The arrow keys visit the icons in the order in which they are made.
    for (const Row& shortcut : order == Order::ByName ? byName : byName.sorted({"nposicionx", "nposiciony"})) {
        auto* button = new ShortcutIcon(*this, shortcut);
        // The map's size is the rank of the icon about to be added. The thirteenth has rank 12,
        // slot (320, 0), and lands at (348, 24). Places given by name are not stored until
        // guardaposicion runs.
        button->move(origin + (order == Order::ByName ? iconSlot(int(icons_.size())) : iconPosition(shortcut)));
        button->show();
        if (icons_.isEmpty())
            button->setFocus();
        icons_.insert(shortcut.text("cidopcion"), button);
    }
}

void Desktop::guardaposicion() {
    QMap<QString, QPoint> positions;
    // Takes off the origin that Accesos_directos added: an icon at (348, 24) is stored as (320,
    // 0).
    for (const auto [code, button] : icons_.asKeyValueRange())
        positions.insert(code, button->pos() - origin);
    saveIconPositions(workspace_.session, positions);
}

void Desktop::eliminaraccesos() {
    if (!workspace_.session.user.confirm("¿Desea eliminar todos sus accesos directos?", "Accesos directos", Answer::No))
        return;
    deleteAllShortcuts(workspace_.session);
    Accesos_directos();
}

void Desktop::editShortcuts() {
    // The icons are read again when the form finishes, however it was closed; with no form opened
    // there is nothing to wait for.
    if (const Form* form = workspace_.doform("fashortcut"))
        connect(form, &QDialog::finished, this,
                [this] { guarded(workspace_.session, [this] { Accesos_directos(); }); });
}

void Desktop::runShortcut(const QString& code) {
    if (const std::optional<ShortcutTarget> target = shortcutTarget(code))
        run_(*target->pad, *target->bar);
    else
        workspace_.sayNotAvailable();
}

void Desktop::showIconMenu(const QString& code, QPoint at) {
    // popup() returns at once, so the menu cannot live on the stack; it deletes itself when it
    // closes.
    auto* menu = new QMenu(this);
    menu->setObjectName("shortcut");
    menu->setAttribute(Qt::WA_DeleteOnClose);
    addCommand(*menu, "&Ejecutar", [this, code] { runShortcut(code); });
    addCommand(*menu, "&Propiedades", nada);
    menu->addSeparator();
    // The code is held by value, since this command deletes the icon it came from. The icon goes
    // only after the row has been deleted without an error.
    addCommand(*menu, "&Borrar", [this, code] {
        deleteShortcut(workspace_.session, code);
        delete icons_.take(code);
        update();
    });
    menu->popup(at);
}

void Desktop::contextMenuEvent(QContextMenuEvent* event) {
    menu_->popup(event->globalPos());
}

void Desktop::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QLinearGradient backdrop(rect().topLeft(), rect().bottomRight());
    backdrop.setColorAt(0, QColor(0xf4f7fb));
    backdrop.setColorAt(1, QColor(0xd9e4f0));
    painter.fillRect(rect(), backdrop);
    const QPoint corner = rect().bottomRight() - QPoint(watermarkSize + 48, watermarkSize + 36);
    icon("shop", 0xcddbea).paint(&painter, QRect(corner, QSize(watermarkSize, watermarkSize)));
    // The hint is drawn only while there are no icons.
    if (!icons_.isEmpty())
        return;
    painter.setPen(QColor(colours::muted));
    painter.drawText(rect(), Qt::AlignCenter,
                     "Elija una opción del menú.\nCon F9 puede poner aquí accesos directos a las que más usa.");
}

} // namespace nivar
