#pragma once

#include "app/desktop/shortcuts.h"
#include "forms/workspace.h"

#include <QWidget>

class QMenu;

namespace nivar {

/// The desktop `objprincipal`: the signed-on user's shortcuts, as icons that can be dragged about.
class Desktop : public QWidget {
public:
    enum class Order { AsSaved, ByName };
    using Runner = std::function<void(const MenuPad&, const MenuBar&)>;

    Desktop(Workspace& workspace, Runner run);

    /// Draws the icons again.
    void Accesos_directos(Order order = Order::AsSaved);
    /// Saves the positions of the icons.
    void guardaposicion();
    /// Deletes all the user's shortcuts, after asking.
    void eliminaraccesos();
    /// The desktop's context menu.
    QMenu& acceso() const { return *menu_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    class ShortcutIcon;
    void addCommand(QMenu& menu, const QString& caption, std::function<void()> command);
    void showIconMenu(const QString& code, QPoint at);
    void runShortcut(const QString& code);
    void editShortcuts();

    Workspace& workspace_;
    Runner run_;
    QMenu* menu_;
    QMap<QString, QWidget*> icons_;
};

} // namespace nivar
