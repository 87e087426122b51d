#pragma once

#include "restaurant/menu_tiles.h"

#include <QScrollArea>

class QGridLayout;
class QLabel;
class QPushButton;

namespace nivar {

/// What holds the tiles: the bill being entered, and the operation that adds a line of a sale code to it.
class TileOwner {
public:
    virtual ~TileOwner() = default;
    virtual void agregar_linea(const QString& cidventa) = 0;
    /// The bill's lines, with `cidventa` and `ncantidad`.
    virtual const Table& cur_fadetasoda() const = 0;
};

/// A tile, `producto`: a button for one sale code, crossed out once the day's quantity is sold.
class ProductTile : public QWidget {
public:
    ProductTile(Session& session, TileOwner& host, MenuTile tile, QWidget* parent = nullptr);

    const MenuTile& tile() const { return tile_; }
    /// The button, `cmd`, whose caption the host sets.
    QPushButton& cmd() const { return *cmd_; }
    void setCaption(const QString& caption);
    /// What a touch on the button does.
    void touch();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Session& session_;
    TileOwner& host_;
    MenuTile tile_;
    QPushButton* cmd_;
    QLabel* caption_;
};

/// The window "Menú del día", `formmenu`: tiles in rows, with both scroll bars, that pass their sale code on to the
/// window's owner. It has no close box: the owner closes it.
class MenuWindow : public QScrollArea, public TileOwner {
public:
    MenuWindow(Session& session, TileOwner& owner, QWidget* parent = nullptr);

    void agregar_linea(const QString& cidventa) override { owner_.agregar_linea(cidventa); }
    const Table& cur_fadetasoda() const override { return owner_.cur_fadetasoda(); }
    /// Fills the window with tiles; the host or a subclass does that.
    virtual void cargar_menu() {}
    ProductTile& addTile(const MenuTile& tile, const QString& caption);

private:
    Session& session_;
    TileOwner& owner_;
    QGridLayout* tiles_;
    int count_ = 0;
};

} // namespace nivar
