#pragma once

#include "app/desktop/desktop.h"

#include <QMainWindow>

class QLabel;

namespace nivar {

/// The application object `aplicacion`: the main menu over the desktop, for whoever is signed on.
class MainWindow : public QMainWindow {
public:
    explicit MainWindow(Workspace& workspace);
    ~MainWindow() override;

    /// Does what the bar does, if the user may choose it at this moment.
    void choose(const MenuPad& pad, const MenuBar& bar);
    /// Closes the open forms and signs another user on.
    void cambiauser();
    /// Asks for a form's name and opens it, as a bar that opens that form would.
    void openByName();
    /// Ends the work, unless a form will not close.
    void salir() { close(); }

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void fillPopup(QMenu& popup, const MenuPad& pad, const std::vector<MenuBar>& bars);
    QWidget* buildBanner();
    void buildStatusBar();
    void showSession();
    void enablePads();

    Workspace& workspace_;
    Session& session_;
    Desktop* desktop_;
    QLabel* user_ = nullptr;
    QLabel* date_ = nullptr;
};

} // namespace nivar
