/*
 * Checks the main menu as data and then the main window by typed keys. A bar's answer depends on
 * the user's rows in gederefact, the administrator's row in geadminusu and the installation's
 * settings, and the tests change these in mid-session to see that the answers follow. The window
 * tests share one workspace, session and database, and read results from tables, open forms and
 * the messages that user.told() hands over. Keys meant for a dialog are registered before the step
 * that brings it up.
 */
#include "app/all_forms.h"
#include "app/desktop/shortcuts.h"
#include "app/main_window.h"
#include "app/menu/menu_rights.h"
#include "app/sign_on_dialog.h"
#include "core/form_rights.h"
#include "core/passwords.h"
#include "core/session.h"
#include "support/form_scenario.h"

#include <QMenu>

namespace nivar {
namespace {

class MainMenu : public Scenario {
protected:
    /// Whether the user can choose the first bar with that caption.
    bool enabled(const QString& caption) {
        // Searches the bars directly under a pad, not those nested in a bar, and stops at the
        // first match. A new MenuAccess for each call lets rights changed since the last call
        // count.
        for (const MenuPad& pad : mainmenu()) {
            if (const auto bar = std::ranges::find(pad.bars, caption, &MenuBar::plainCaption); bar != pad.bars.end())
                return MenuAccess(session).allows(pad, *bar);
        }
        // An unknown caption is a mistake in the test; answering false would let a misspelt one
        // pass an EXPECT_FALSE.
        throw std::out_of_range(caption.toStdString());
    }
};

TEST_F(MainMenu, HasEveryBarAndRight) {
    int bars = 0;
    QStringList rights;
    for (const MenuPad& pad : mainmenu()) {
        for (const MenuBar& bar : pad.bars) {
            // A separator counts as nothing, and a bar with three bars below it as 1 + 3 = 4.
            // Rights are gathered from the upper bars alone.
            bars += bar.isSeparator() ? 0 : 1 + int(bar.bars.size());
            rights += bar.right;
        }
    }
    // Bars without a right leave empty strings. removeDuplicates answers how many entries it took
    // out, so 185 rights less 7 repeats are 178 different ones; the size has to be read first.
    rights.removeAll("");
    EXPECT_EQ(bars, 277);
    EXPECT_EQ(rights.size(), 185);
    EXPECT_EQ(rights.removeDuplicates(), 7);
}

/// The letter that a caption's "&" marks, as typed; nothing without one.
QChar accessLetter(const QString& caption) {
    const qsizetype at = caption.indexOf('&');
    // Form D splits an accented letter into base and accent, so "&Órdenes" gives a plain O. The
    // "&" must have a character after it.
    return at < 0 ? QChar() : QString(caption[at + 1]).normalized(QString::NormalizationForm_D).front().toUpper();
}

TEST_F(MainMenu, EveryPadAndBarAnswersToALetterOfItsOwnWithinItsMenu) {
    // "&Órdenes" holds O, so "Otros" falls to T; "Proveedores" takes P, so "Procesos" falls to R.
    // "Pasajes de Autobus" gets the A that begins a word, not the earlier inner one. The false
    // flag leaves "x" unmarked.
    EXPECT_EQ(withAccessLetters({"&Órdenes", "Otros", "Proveedores", "Procesos", "Pasajes de Autobus", "", "x"},
                                {true, true, true, true, true, true, false}),
              QStringList({"&Órdenes", "O&tros", "&Proveedores", "P&rocesos", "Pasajes de &Autobus", "", "x"}));
    // C and A go to the first two captions, and the third passes over "por" for "usuario". Both
    // letters of "Ca" are then taken, so it stays unmarked.
    EXPECT_EQ(withAccessLetters({"Caja", "Cajas", "Cajas por usuario", "Ca"}),
              QStringList({"&Caja", "C&ajas", "Cajas por &usuario", "Ca"}));
    // Every caption gets a letter of its own, unless every letter of the caption is another's.
    const std::function<void(const QString&, const QStringList&)> unique = [](const QString& menu,
                                                                              const QStringList& captions) {
        const QStringList keyed = withAccessLetters(captions);
        // Gathered before the checks, because a caption can be crowded out by later ones as well
        // as earlier ones.
        QString letters;
        for (const QString& caption : keyed)
            letters += accessLetter(caption);
        QString own;
        for (const QString& caption : keyed) {
            if (caption.isEmpty())
                continue;
            const QChar letter = accessLetter(caption);
            // The "&" put before the character sends it through accessLetter, so ó and O compare
            // as one letter. Spaces and punctuation do not count as free letters.
            const bool crowded = std::ranges::all_of(QString(caption).remove('&'), [&](QChar c) {
                return !c.isLetterOrNumber() || letters.contains(accessLetter('&' + QString(c)));
            });
            EXPECT_TRUE(!letter.isNull() || crowded) << (menu + ": " + caption).toStdString();
            // A caption that came back unchanged was typed with its mark or got none; the letters
            // that must differ here are those withAccessLetters chose.
            if (captions.contains(caption) || letter.isNull())
                continue;
            EXPECT_FALSE(own.contains(letter)) << (menu + ": " + caption).toStdString();
            own += letter;
        }
    };
    QStringList pads;
    // A std::function, because the lambda calls itself for nested bars. Each level is checked by
    // itself, so a menu and its submenu may use the same letter.
    const std::function<void(const QString&, const std::vector<MenuBar>&)> visit =
        [&](const QString& menu, const std::vector<MenuBar>& bars) {
            QStringList captions;
            for (const MenuBar& bar : bars) {
                captions += bar.caption;
                visit(bar.plainCaption(), bar.bars);
            }
            if (!captions.isEmpty())
                unique(menu, captions);
        };
    for (const MenuPad& pad : mainmenu()) {
        pads += pad.caption;
        visit(pad.caption, pad.bars);
    }
    unique("menu", pads);
}

TEST_F(MainMenu, AFormThatTheSuiteDoesNotKnowGrantsWhatTheRightOfItsBarDoes) {
    // Forms without rights of their own now take the menu's; the name matches whatever its case
    // and with the .SCX ending.
    session.menuGrants = holdsMenuRightOf;
    EXPECT_TRUE(derechos(session, "INFPUNIDAD.SCX").nuevo);
    EXPECT_TRUE(holdsMenuRightOf(session, "infptipcl2"));
    EXPECT_FALSE(holdsMenuRightOf(session, "infptarimp"));

    // Bar 0204 opens infpunidad, so the row inserted below turns the same question from false to
    // true with nothing reloaded.
    session.vpbc_codusuario = "CAJERA";
    EXPECT_FALSE(derechos(session, "infpunidad").borrar);
    EXPECT_FALSE(holdsMenuRightOf(session, "infptipcl2"));
    EXPECT_TRUE(holdsMenuRightOf(session, "fafpcamcla"));
    given("insert into gederefact (ccodigousu, cidopcion) values ('CAJERA', '0204')");
    EXPECT_TRUE(derechos(session, "infpunidad").borrar);
}

TEST_F(MainMenu, EachKindOfConditionSwitchesItsBars) {
    // The changes pile up in this order and none is undone between cases. The last one must leave
    // the installation at 0336 for the checks after the loop.
    const std::vector<std::pair<QString, std::function<void()>>> cases{
        {"Nota de crédito total", [&] { session.values().vpbc_cvalianude = true; }},
        {"Asiento de Ventas", [&] { session.interfase = "PM30"; }},
        {"Recetas", [&] { session.values().vpcb_habilitarestauran = true; }},
        {"Mantenimiento de actividades económicas", [&] { session.values().vpbl_cactecoxca = true; }},
        {"Rutas de Viaje", [&] { atInstallation("0042"); }},
        {"Verificación de carné al facturar", [&] { atInstallation("0336"); }}};
    for (const auto& [caption, change] : cases) {
        EXPECT_FALSE(enabled(caption)) << caption.toStdString();
        change();
        EXPECT_TRUE(enabled(caption)) << caption.toStdString();
    }
    EXPECT_FALSE(enabled("Anulación de facturas"));
    // The installation is 0336 since the last case; a quirk switched on opens another bar's variant elsewhere.
    EXPECT_EQ(shortcutTarget("0206")->bar->formAt(session), "infptipcl2");
    EXPECT_EQ(shortcutTarget("0302")->bar->formAt(session), "fafpfactur");
    atInstallation("0001");
    EXPECT_EQ(shortcutTarget("0206")->bar->formAt(session), "infptipcli");
    withQuirk("fafpfacpaqForm");
    EXPECT_EQ(shortcutTarget("0302")->bar->formAt(session), "fafpfacpaq");
    // Back to the installation where the bar was enabled, so that its refusal below comes from the
    // deleted rows. The bar for users' rights needs no such row; it goes by the administrator's
    // status.
    atInstallation("0336");

    given("delete from gederefact");
    EXPECT_FALSE(enabled("Verificación de carné al facturar"));
    EXPECT_TRUE(enabled("Derechos de Usuarios"));
}

TEST_F(MainMenu, APadsRightsAreSavedWholeOrNotAtAll) {
    Table marks = padRights(session, "CAJERA", menuPad(2));
    marks.compute("seleccion", [](const Row& bar) { return bar.text("cidopcion") == "0211"; });
    // Counted before the save. One bar is ticked, so the total must end exactly one higher; rows
    // left by a failed attempt or saved twice would show.
    const Value others = value("select count(*) from gederefact where ccodigousu = 'CAJERA'");
    sweepFailures([&] { savePadRights(session, "CAJERA", marks); });
    EXPECT_EQ(rightsOf(db, "CAJERA").size(), others.integer() + 1);
}

TEST_F(MainMenu, AnAdministratorDemotedWhileSignedOnGrantsAndOpensNothingOfAnAdministrators) {
    Table marks = padRights(session, "CAJERA", menuPad(2));
    marks.compute("seleccion", [](const Row&) { return true; });
    const auto cashiersRights = [&] { return value("select count(*) from gederefact where ccodigousu = 'CAJERA'"); };
    const auto owners = [&] { return shortcutOwners(session).texts("ccodigousu"); };
    const QStringList everyone = db.query("select ccodigousu from geadminusu order by ccodigousu").texts("ccodigousu");
    // With a single user, the full list of owners and the reduced one would be equal and prove
    // nothing.
    ASSERT_GT(everyone.size(), 1);
    // Made an ordinary user, or made inactive, after signing on as an administrator.
    const std::vector<std::pair<QString, QString>> demotions{{"ctipusario = 'U'", "ctipusario = 'A'"},
                                                             {"cstatususu = 'I'", "cstatususu = 'A'"}};
    for (const auto& [demoted, restored] : demotions) {
        SCOPED_TRACE(demoted.toStdString());
        // The second round would otherwise start with the rights that the first one saved, and the
        // count could not grow.
        given("delete from gederefact where ccodigousu = 'CAJERA' and cidopcion in (:codes)",
              {{"codes", marks.texts("cidopcion")}});
        // The session stays as it was at sign-on; the refusals below depend on the row being read
        // again.
        given("update geadminusu set " + demoted + " where ccodigousu = 'ADMIN'");
        const Value before = cashiersRights();
        EXPECT_EQ(refusalOf([&] { savePadRights(session, "CAJERA", marks); }),
                  "Solo un administrador puede cambiar los derechos.");
        EXPECT_EQ(cashiersRights(), before);
        const MenuAccess access(session);
        EXPECT_FALSE(access.allowsForm("fafpdeposi"));
        EXPECT_FALSE(access.allowsForm("faderechos"));
        EXPECT_FALSE(enabled("Derechos de Usuarios"));
        EXPECT_EQ(owners(), QStringList{"ADMIN"});
        // Nor may he keep another's shortcuts, though the form listed them before.
        given("delete from fashortcut where ccodigousu = 'CAJERA'");
        EXPECT_EQ(refusalOf([&] { addShortcut(session, "CAJERA", *shortcutTarget("0204"), {}); }),
                  "No posee derechos para usar esta opción.");
        EXPECT_EQ(value("select count(*) from fashortcut where ccodigousu = 'CAJERA'").integer(), 0);

        // The same call with the same session now goes through, so the demotion alone caused the
        // refusal.
        given("update geadminusu set " + restored + " where ccodigousu = 'ADMIN'");
        savePadRights(session, "CAJERA", marks);
        EXPECT_GT(cashiersRights().integer(), before.integer());
        // The menu reads the administrator's row once, and only when a bar or a form asks for an administrator.
        const qint64 start = db.requests();
        const MenuAccess again(session);
        for (const MenuPad& pad : mainmenu()) {
            for (const MenuBar& bar : pad.bars)
                again.allows(pad, bar);
        }
        EXPECT_TRUE(again.allowsForm("fafpdeposi"));
        EXPECT_TRUE(again.allowsForm("faderechos"));
        // Two requests cover building the access and all its answers; one request per bar would
        // exceed that.
        EXPECT_EQ(db.requests() - start, 2);
        EXPECT_EQ(owners(), everyone);
        addShortcut(session, "CAJERA", *shortcutTarget("0204"), {});
        EXPECT_EQ(value("select count(*) from fashortcut where ccodigousu = 'CAJERA'").integer(), 1);
    }
}

class Shell : public FormScenario {
protected:
    // Shortcuts are cleared so that the icons a test meets are those it added itself.
    Shell() {
        addAllForms(workspace);
        setPassword(session, "ADMIN", "uno");
        setPassword(session, "CAJERA", "dos");
        given("delete from fashortcut");
    }

    void changeUser(const QString& keys) {
        inDialog("ingreso", keys);
        type("{Alt+S}a");
    }
};

TEST_F(Shell, ANewUserGetsARightAndAShortcutAndKeepsAUnitByKeysAlone) {
    inDialog("ingreso", "cajera{Enter}dos{Enter}");
    ASSERT_TRUE(askSignOn(workspace));
    MainWindow window(workspace);
    show(window);
    QMenu& maintenance = *window.findChild<QMenu*>("mantenimie");
    // Held by reference through two changes of user, so the window has to enable the action in
    // place; a rebuilt menu would leave the reference dangling.
    const QAction& units = *maintenance.actions().at(3);
    type("{Alt+M}");
    EXPECT_TRUE(maintenance.isVisible());
    EXPECT_FALSE(units.isEnabled());
    type("{Esc}{Esc}");

    changeUser("admin{Enter}uno{Enter}");
    // Finds the cashier by the first letters of the name, ticks the bar and saves with F2. The
    // three Down keys depend on the order of the rows.
    type("{Alt+S}dLuc{F4}{Down}{Down}{Down}{Space}{F2}{Esc}");
    EXPECT_THAT(user.notices, Contains("Derechos salvados satisfactoriamente..."));
    changeUser("cajera{Enter}dos{Enter}");
    EXPECT_THAT(window.findChild<QLabel*>("lblUsuario")->text(), Mentions("Lucía"));
    type("{Alt+M}");
    EXPECT_TRUE(units.isEnabled());
    photograph(maintenance);
    type("{Esc}{Esc}");

    // The same bar is added twice; the second F2 gets the notice.
    type("{F9}a{Down}{Ins}{F2}{Ins}{F2}{Esc}{Esc}");
    EXPECT_THAT(user.told(), ElementsAre("Ya existe un acceso directo de la opción seleccionada"));
    EXPECT_EQ(focused(), "acceso0204");
    photograph(window);

    user.willAnswer(Answer::Yes);
    // The icon opens the form. Unit 77 is stored as 0077, F2 keeps the change to "Saco grande",
    // and Esc drops the one to "Perdido".
    type("{Enter}{Ins}77{Enter}Saco{Enter}SAC{F2}{F4}Saco grande{F2}{F4}Perdido{Esc}");
    EXPECT_EQ(value("select cnomunidad from inunidades where cunimedida = '0077'"), "Saco grande");
    inDialog("busquedas", "saco gr{Enter}{Enter}");
    type("{Home}{F3}{Del}{Esc}");
    EXPECT_FALSE(db.has("inunidades", {{"cunimedida", "0077"}}));
    // The three sign-ons, and the addition, change and deletion of the unit.
    EXPECT_THAT(rows("select caccioneje from histo.gebitacora order by 1"), ElementsAre("1", "2", "3", "6", "6", "6"));

    type("{Alt+S}s");
    EXPECT_FALSE(window.isVisible());
    EXPECT_THAT(user.told(), IsEmpty());
}

TEST_F(Shell, AShortcutRunsItsBarAndNoLongerThanItsRightLasts) {
    addShortcut(session, "ADMIN", *shortcutTarget("0204"), {});
    // The stored program now names another form, yet the icon must go by its bar's code and open
    // infpunidad.
    given("update fashortcut set cnomprogra = 'aplicacion.doform(''faderechos'')'");
    MainWindow window(workspace);
    show(window);
    type("{Enter}");
    ASSERT_THAT(workspace.openForms(), testing::SizeIs(1));
    EXPECT_EQ(workspace.openForms().front()->objectName(), "infpunidad");

    // A change in progress keeps the window from closing. The two Escs leave the change and the
    // form, so the next Enter reaches the icon again.
    type("{F4}");
    EXPECT_FALSE(window.close());
    type("{Esc}{Esc}");
    given("delete from gederefact");
    type("{Enter}");
    EXPECT_THAT(workspace.openForms(), IsEmpty());
    EXPECT_THAT(user.told(), ElementsAre(Mentions("No posee derechos")));
}

TEST_F(Shell, IconsAreArrangedAndOneLeavesOnlyWithItsRow) {
    for (const char* code : {"0204", "0203", "0302"})
        addShortcut(session, "ADMIN", *shortcutTarget(code), {});
    MainWindow window(workspace);
    show(window);
    // Arranged by caption, 38 apart, not in order of adding: 0204 was added first and ends at 2 ×
    // 38 = 76. The positions are read from the table, so arranging also stores them.
    type("{F9}o{F9}g");
    EXPECT_THAT(rows("select cdescripci, nposiciony from fashortcut order by 2"),
                ElementsAre("Bodegas|0", "Facturación|38", "Unidades de medidas|76"));

    // The failing round comes first, because the other one takes the icon away. When the delete
    // fails, the icon must stay and the user be told.
    for (const bool fails : {true, false}) {
        db.sabotage = [fails](const QString& statement) { return fails && statement.startsWith("delete"); };
        QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, {}, {});
        QApplication::sendEvent(window.findChild<QWidget*>("acceso0203"), &menuKey);
        type("b");
        EXPECT_EQ(window.findChild<QWidget*>("acceso0203") != nullptr, fails);
        EXPECT_EQ(!user.told().isEmpty(), fails);
    }
    user.willAnswer(Answer::Yes);
    type("{F9}e");
    EXPECT_THAT(rows("select 1 from fashortcut"), IsEmpty());
}

TEST_F(Shell, AFormThatNoBarOpensOpensByItsNameAndTheMenusRightsStillHold) {
    MainWindow window(workspace);
    show(window);
    // Blanks around the name and its capitals do not matter; further down, neither does the .scx
    // ending.
    user.willType("  INFPNDBNCR ");
    type("{Ctrl+O}");
    ASSERT_THAT(workspace.openForms(), testing::SizeIs(1));
    EXPECT_EQ(workspace.openForms().front()->objectName(), "infpndbncr");
    ASSERT_TRUE(workspace.closeAll());

    // From the menu too; a name that the program does not have gets the one notice, and no name does nothing.
    QMenu& system = *window.findChild<QMenu*>("sistema");
    type("{Alt+S}");
    photograph(system, "menu-sistema");
    user.willType("infpnadie");
    type("f");
    // nullopt stands for no answer and "" for an empty one; neither may add to the single message
    // that "infpnadie" causes.
    user.willType(std::nullopt);
    type("{Ctrl+O}");
    user.willType("");
    type("{Ctrl+O}");
    EXPECT_THAT(user.told(), ElementsAre("Esta opción no está disponible en esta versión del sistema."));
    EXPECT_THAT(workspace.openForms(), IsEmpty());

    // A form that a bar opens needs that bar's right, whichever way it is opened.
    session.vpbc_codusuario = "CAJERA";
    user.willType("infpunidad");
    type("{Ctrl+O}");
    EXPECT_THAT(user.told(), ElementsAre("No posee derechos para usar esta opción."));
    given("insert into gederefact (ccodigousu, cidopcion) values ('CAJERA', '0204')");
    user.willType("infpunidad.scx");
    type("{Ctrl+O}");
    ASSERT_THAT(workspace.openForms(), testing::SizeIs(1));
    EXPECT_EQ(workspace.openForms().front()->objectName(), "infpunidad");
    EXPECT_THAT(user.told(), IsEmpty());
}

TEST_F(Shell, APasswordChangesOnlyForWhoKnowsThePresentOne) {
    open("fafpcamcla");
    type("mala{Enter}tres{Enter}tres{Enter}");
    EXPECT_FALSE(authenticate(session, "ADMIN", "tres"));
    // After the refusal the entry is back at the present password and the new one still stands in
    // its fields, so two plain Enters accept "tres".
    type("uno{Enter}{Enter}{Enter}");
    EXPECT_TRUE(authenticate(session, "ADMIN", "tres"));
    EXPECT_THAT(user.told(), ElementsAre("La clave actual no es correcta.", "La clave fue cambiada."));
}

} // namespace
} // namespace nivar
