/*
 * Shows the day's menu as tiles and turns a touch on one into a line of the bill. The press
 * reaches touchTile with the tile's state, the bill's lines and a callback; the callback gives the
 * sale code to the host, and a menu window passes it on to its own owner. The tile's flags, read
 * afterwards, decide whether the button stays usable and whether the tile is crossed.
 */
#include "restaurant/ui/menu_tiles.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace nivar {

ProductTile::ProductTile(Session& session, TileOwner& host, MenuTile tile, QWidget* parent)
    : QWidget(parent), session_(session), host_(host), tile_(std::move(tile)), cmd_(new QPushButton),
      caption_(new QLabel("Receta de un producto")) {
    setObjectName("producto");
    cmd_->setObjectName("cmd");
    cmd_->setMinimumSize(140, 90);
    // The caption is a label inside the button because a push button does not wrap its own text.
    caption_->setWordWrap(true);
    caption_->setAlignment(Qt::AlignCenter);
    // The label lies over the button, so mouse events are let through to it.
    caption_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* inside = new QVBoxLayout(cmd_);
    inside->addWidget(caption_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cmd_);
    QObject::connect(cmd_, &QPushButton::clicked, this, [this] { touch(); });
}

void ProductTile::setCaption(const QString& caption) {
    caption_->setText(caption);
}

// Painting of the whole window is held back while the bill changes, so the user sees one repaint.
// It must be turned on again on both ways out, or the window would stay frozen after an error.
void ProductTile::touch() {
    QWidget* frozen = window();
    frozen->setUpdatesEnabled(false);
    try {
        touchTile(session_, tile_, host_.cur_fadetasoda(), [this](const QString& code) { host_.agregar_linea(code); });
    } catch (...) {
        frozen->setUpdatesEnabled(true);
        throw;
    }
    // Read only after touchTile, which works on tile_ itself.
    cmd_->setEnabled(tile_.enabled);
    frozen->setUpdatesEnabled(true);
    update();
}

void ProductTile::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (!tile_.crossed)
        return;
    // The two lines `equi0` and `equi1` across the tile.
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 2));
    painter.drawLine(rect().topLeft(), rect().bottomRight());
    painter.drawLine(rect().bottomLeft(), rect().topRight());
}

// The tiles keep to the top left, so a short menu does not spread over the window.
MenuWindow::MenuWindow(Session& session, TileOwner& owner, QWidget* parent)
    : QScrollArea(parent), session_(session), owner_(owner) {
    setObjectName("formmenu");
    setWindowTitle("Menú del día");
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setWidgetResizable(true);
    auto* inside = new QWidget;
    tiles_ = new QGridLayout(inside);
    tiles_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    setWidget(inside);
}

// Tiles fill rows of four: with five already placed, the sixth goes to row 1, column 1, counting
// from zero. The layout makes the tile a child of the window's inner widget, which then owns it.
ProductTile& MenuWindow::addTile(const MenuTile& tile, const QString& caption) {
    auto* made = new ProductTile(session_, *this, tile);
    made->setCaption(caption);
    tiles_->addWidget(made, count_ / 4, count_ % 4);
    ++count_;
    return *made;
}

} // namespace nivar
