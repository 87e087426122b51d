/*
 * Builds the main window from the menu description, with a banner, the desktop of shortcuts and a
 * status bar. Bars chosen in a menu and shortcuts run from the desktop both end in choose(), which
 * checks the rights anew before it acts. The enabled state of pads and bars is therefore only a
 * display: pads are refreshed whenever the window is activated, bars whenever their popup opens. A
 * change of user goes through the same refresh and then reloads the icons.
 */
#include "app/main_window.h"
#include "core/session.h"

#include "app/sign_on_dialog.h"
#include "base/dates.h"
#include "core/errors.h"
#include "core/reports.h"
#include "forms/style.h"

#include <QMenuBar>
#include <QStatusBar>
#include <QToolButton>

namespace nivar {
namespace {

/// The popups are set tight, so that the longest fits under the bar on a 768-line screen.
const char* const windowStyle = R"(
    QMenuBar { background: white; font-size: 9pt; }
    QMenuBar::item { padding: 7px 7px; }
    QMenuBar::item:selected:enabled { background: #2f77b8; color: white; }
    QMenu { background: white; border: 1px solid #b9c3ce; padding: 3px 0; font-size: 9pt; }
    QMenu::item { padding: 1px 24px 1px 16px; }
    QMenu::item:selected:enabled { background: #2f77b8; color: white; }
    QMenu::item:disabled { color: #8b97a3; }
    QMenu::separator { height: 1px; margin: 1px 8px; background: #d3dae2; }
    #banner { background: qlineargradient(x1: 0, x2: 1, stop: 0 #163a5f, stop: 1 #2569a8); }
    #banner QLabel { color: white; }
    #banner QLabel[quiet="true"] { color: #cfe0f2; }
    QStatusBar { background: white; border-top: 1px solid #d3dae2; }
)";

/// The key of "Abrir formulario por nombre…".
const QKeySequence openByNameKey(Qt::CTRL | Qt::Key_O);

QLabel* bannerText(const QString& text, int points, bool strong, Qt::Alignment alignment) {
    auto* label = new QLabel(text);
    // Names from the data are shown as they are, even if they contain something that looks like
    // markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment);
    // The style sheet picks the paler colour by this property. It is set before the sheet is
    // applied; a later change would not restyle the label by itself.
    label->setProperty("quiet", !strong);
    setPointSize(*label, points, strong);
    return label;
}

QLabel* bannerPicture(const QString& name, int size) {
    auto* label = new QLabel;
    label->setPixmap(icon(name, 0xffffff).pixmap(size));
    return label;
}

} // namespace

MainWindow::MainWindow(Workspace& workspace)
    : workspace_(workspace), session_(workspace.session),
      desktop_(new Desktop(workspace, [this](const MenuPad& pad, const MenuBar& bar) { choose(pad, bar); })) {
    setObjectName("aplicacion");
    setWindowTitle(nombre_aplicacion + " - " + session_.values().vpbc_nomempresa);
    // The destructor takes this pointer back, since the workspace outlives the window.
    workspace.desktop = this;
    for (const MenuPad& pad : mainmenu()) {
        QMenu* popup = menuBar()->addMenu(pad.caption);
        popup->setObjectName(pad.popup);
        fillPopup(*popup, pad, pad.bars);
    }

    auto* column = new QVBoxLayout(new QWidget(this));
    column->setContentsMargins({});
    column->setSpacing(0);
    column->addWidget(buildBanner());
    column->addWidget(desktop_, 1);
    // The parent is the plain widget created along with the layout above.
    setCentralWidget(column->parentWidget());
    buildStatusBar();
    // The sheet is set on the three parts and not on the window, from which it would also pass to
    // dialogs that have the window as parent.
    for (QWidget* part : std::initializer_list<QWidget*>{menuBar(), centralWidget(), statusBar()})
        part->setStyleSheet(windowStyle);
    resize(1366, 700);

    // Needs the banner's labels and the pads in the menu bar, so it comes after both have been
    // built.
    showSession();
    guarded(session_, [this] { desktop_->Accesos_directos(); });
}

MainWindow::~MainWindow() {
    workspace_.desktop = nullptr;
}

// Fills one popup and calls itself for bars that have bars of their own. The handlers keep
// references to the pad and the bars, so the menu description has to outlive the window.
void MainWindow::fillPopup(QMenu& popup, const MenuPad& pad, const std::vector<MenuBar>& bars) {
    QStringList captions;
    for (const MenuBar& bar : bars)
        captions += bar.caption;
    // The letters are dealt out over the whole popup at once, separators included, so that the
    // captions keep the same index as the bars.
    captions = withAccessLetters(captions);
    for (qsizetype index = 0; const MenuBar& bar : bars) {
        const QString caption = captions[index++];
        if (bar.isSeparator())
            popup.addSeparator();
        else if (bar.bars.empty()) {
            QAction* action = popup.addAction(caption, this, [this, &pad, &bar] { choose(pad, bar); });
            action->setStatusTip(bar.message);
            if (bar.command == MenuCommand::OpenByName)
                action->setShortcut(openByNameKey);
        } else
            fillPopup(*popup.addMenu(caption), pad, bar.bars);
    }
    // Refreshes the bars each time the popup opens. It matches actions to bars by position alone:
    // each bar, also a separator or a submenu, has added exactly one action, in order. An extra
    // action put into the popup would shift the rights onto the wrong bars.
    connect(&popup, &QMenu::aboutToShow, this, [this, &popup, &pad, &bars] {
        // A failed read leaves the bars as they were; choosing one reads the rights again, and reports.
        session_.db.attempt([&] {
            const MenuAccess access(session_);
            for (qsizetype index = 0; QAction * action : popup.actions())
                action->setEnabled(access.allows(pad, bars.at(index++)));
        });
    });
}

QWidget* MainWindow::buildBanner() {
    user_ = bannerText({}, 12, true, Qt::AlignRight | Qt::AlignBottom);
    user_->setObjectName("lblUsuario");
    date_ = bannerText({}, 10, false, Qt::AlignRight | Qt::AlignTop);
    auto* banner = new QFrame;
    banner->setObjectName("banner");
    auto* grid = new QGridLayout(banner);
    grid->setContentsMargins(28, 16, 28, 16);
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(2);
    grid->addWidget(bannerPicture("shop", 46), 0, 0, 2, 1);
    grid->addWidget(bannerText(session_.values().vpbc_nomempresa, 17, true, Qt::AlignBottom), 0, 1);
    grid->addWidget(bannerText(nombre_aplicacion, 10, false, Qt::AlignTop), 1, 1);
    grid->addWidget(user_, 0, 2);
    grid->addWidget(date_, 1, 2);
    grid->addWidget(bannerPicture("person-circle", 38), 0, 3, 2, 1);
    // The middle column takes all spare width, which keeps the user and the date at the right
    // edge.
    grid->setColumnStretch(1, 1);
    return banner;
}

void MainWindow::buildStatusBar() {
    // Ties one command to two triggers, the button and a window action with the key, so that both
    // do the same. The key is also written into the button's text.
    const auto add = [this](const QString& caption, const char* iconName, const QKeySequence& key, auto command) {
        auto* button = new QToolButton;
        button->setText(caption + " (" + keyText(key) + ')');
        button->setIcon(icon(iconName));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        // A click leaves the keyboard focus where it was, for instance on a shortcut icon.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, command);
        addAction(caption, key, this, command);
        statusBar()->addPermanentWidget(button);
    };
    // Opens the desktop's own context menu at its centre, which makes it reachable without the
    // mouse.
    add("Accesos directos", "grid", Qt::Key_F9,
        [this] { desktop_->acceso().popup(desktop_->mapToGlobal(desktop_->rect().center())); });
    add("Versión", "tag", Qt::CTRL | Qt::Key_F1, [this] { workspace_.doform("fafpversio"); });
    add("Acerca de", "info-circle", Qt::Key_F1, [this] { workspace_.doform("about"); });
}

void MainWindow::showSession() {
    user_->setText(session_.vpbc_nomusuario + " (" + session_.vpbc_codusuario + ')');
    date_->setText(convertir_fecha(session_.workDate()));
    enablePads();
}

void MainWindow::enablePads() {
    // Alt and a letter opens each enabled pad: its initial, where an earlier pad has not taken it.
    QStringList captions;
    QList<bool> enabled;
    for (const MenuPad& pad : mainmenu()) {
        captions += pad.caption;
        enabled += pad.isEnabled(session_);
    }
    captions = withAccessLetters(captions, enabled);
    // Pad and action share an index, because the constructor adds one popup for each pad in the
    // same order.
    for (qsizetype index = 0; index < captions.size(); ++index) {
        QAction* action = menuBar()->actions().at(index);
        action->setEnabled(enabled[index]);
        action->setText(captions[index]);
    }
}

void MainWindow::choose(const MenuPad& pad, const MenuBar& bar) {
    guarded(session_, [&] {
        // Comes before the check of rights, so that leaving is open to everyone.
        if (bar.command == MenuCommand::Leave)
            return salir();
        // Read again at the moment of choice: a shortcut icon does not pass through the popup, and
        // the rights may have changed since the popup was opened.
        refuseIf(!MenuAccess(session_).allows(pad, bar), "No posee derechos para usar esta opción.");
        if (bar.command == MenuCommand::ChangeUser)
            cambiauser();
        else if (bar.command == MenuCommand::SetUpPrinter)
            setUpPrinter(session_);
        else if (bar.command == MenuCommand::OpenByName)
            openByName();
        else
            workspace_.doform(bar.formAt(session_));
    });
}

void MainWindow::openByName() {
    const std::optional<QString> typed = session_.user.input(
        {.label = "Nombre del formulario:", .title = "Abrir formulario por nombre", .requested = true});
    // A cancelled dialog is treated like an empty name, and both end without a message. Blanks
    // around the name are dropped.
    const QString name = typed.value_or(QString()).trimmed();
    if (name.isEmpty())
        return;
    // choose() has checked only the right to this command; the form that was typed needs a check
    // of its own.
    refuseIf(!MenuAccess(session_).allowsForm(name), "No posee derechos para usar esta opción.");
    workspace_.doform(name);
}

void MainWindow::cambiauser() {
    // The order matters: the sign-on is asked for only when every form has closed. If a form stays
    // open or the sign-on is given up, banner and icons are left as they are.
    if (!workspace_.closeAll() || !askSignOn(workspace_))
        return;
    showSession();
    desktop_->Accesos_directos();
}

// The window is also activated when a dialog over it closes, so changes made there show up at
// once.
bool MainWindow::event(QEvent* event) {
    // A form may have moved the work date, or changed what the pads depend on.
    if (event->type() == QEvent::WindowActivate)
        showSession();
    return QMainWindow::event(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A form that refuses to close, such as one with a record being edited, keeps the window open
    // too.
    event->setAccepted(workspace_.closeAll());
}

} // namespace nivar
