#include "app/all_forms.h"
#include "app/main_window.h"
#include "app/menu/menu.h"
#include "core/session.h"
#include "forms/grid.h"
#include "support/form_scenario.h"

#include <QProcess>

namespace nivar {
namespace {

/// The forms that no bar of the menu opens, reached only by their name; the cashier has lost every right she had.
class FormsByName : public FormScenario {
protected:
    FormsByName() {
        addAllForms(workspace);
        session.menuGrants = holdsMenuRightOf;
        user.standingAnswer = Answer::Yes;
        for (const char* table : {"gederefact", "gederechos", "geuserxgro"}) {
            const char* column = QString(table) == "gederechos" ? "cidusuario" : "ccodigousu";
            given(QString("delete from ") + table + " where " + column + " = 'CAJERA'");
        }
        // Movements for the bank and the earlier restaurant system's files.
        given("insert into famovcajas (cnumdeposi, ctipomovim, ccodigocaj, dfechacrea, nmontotran, ccuentacon, "
              "cdescripci) values ('0000000001', 'S', '0001', '2026-12-27', 300, '1-01-01-004', '')");
        QProcess python;
        python.start("/usr/bin/python3", {"tests/restaurant/legacy_files.py", company.folder().path()});
        python.waitForFinished();
        EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    }

    void signOnAs(const QString& code) {
        session.vpbc_codusuario = code;
        session.administrador =
            value("select ctipusario from geadminusu where ccodigousu = :user", {{"user", code}}).text() == "A";
    }

    /// Opens the form as Ctrl+O does; the form opened, or null.
    Form* openByName(const QString& name) {
        user.willType(name);
        type("{Ctrl+O}");
        const QList<Form*> open = workspace.openForms();
        return open.size() == 1 && open.front()->objectName() == name ? open.front() : nullptr;
    }
};

/// The registered forms that no bar opens, as their names are registered.
QStringList onlyByName(const Workspace& workspace) {
    QSet<QString> barred;
    const std::function<void(const std::vector<MenuBar>&)> walk = [&](const std::vector<MenuBar>& bars) {
        for (const MenuBar& bar : bars) {
            barred << bar.form.toLower() << bar.variant.toLower();
            walk(bar.bars);
        }
    };
    for (const MenuPad& pad : mainmenu())
        walk(pad.bars);
    QStringList names;
    for (const FormEntry& entry : workspace.forms()) {
        if (!barred.contains(entry.name.toLower()))
            names << entry.name;
    }
    return names;
}

enum class Reach {
    /// Writes nothing: every user opens it.
    Shows,
    /// Every user opens it, and its rights refuse what the user may not do: its own, or those of the form that opens
    /// it.
    OwnRights,
    /// Writes and keeps no rights: an administrator's, at the opening and at each posting.
    Administrators,
};

struct ByName {
    QString form;
    Reach reach;
    /// Each posting of the form, tried through its window.
    std::function<void(Form&)> post = {};
    /// What a user without rights is told at them.
    QStringList refusals = {};
    /// What an administrator is told at them.
    QStringList done = {};
};

const QString noRight = "No posee derechos para usar esta opción.";

TEST_F(FormsByName, AFormThatWritesAndKeepsNoRightsIsAnAdministratorsAtTheOpeningAndAtEachPosting) {
    const auto depositInBank = [this](Form& form) {
        form["ccodibanca"].enter(QString("0001"));
        form["nnumdocume"].enter(77);
        Grid& movements = form.control<Grid>("grddepositos");
        ASSERT_THAT(movements.rows(), testing::SizeIs(1));
        movements.setCell(0, "seleccion", true);
        click("cmdProcesar");
    };
    const auto importEveryPage = [this](Form& form) {
        form["cruta"].set(company.folder().path());
        form["ctipoprove"].enter(QString("1"));
        form["ccateprodu"].enter(QString("1"));
        click("cmdcargarcat");
        click("cmdactualcat");
        click("cmdcargarpro");
        click("cmdactualpro");
        click("cmdcargarinv");
        // The earlier system's kilo is this company's kilogram.
        Grid& units = form.control<Grid>("grdunidades");
        for (qsizetype row = 0; row < units.rows().size(); ++row) {
            if (units.rows()[row].text("nuevo") == "0012")
                units.setCell(row, "nuevo", "0002");
        }
        click("cmdactualinv");
        click("cmdcargarrec");
        click("cmdactualrec");
    };
    const std::vector<ByName> forms{
        {"about", Reach::Shows},
        {"fafpversio", Reach::Shows},
        {"infpvaluac", Reach::Shows},
        {"infpndbncr", Reach::OwnRights,
         [](Form& form) { EXPECT_FALSE(form.findChild<QWidget*>("cmdProcesar")->isEnabled()); }},
        // The categories form's rights, which the cashier does not hold.
        {"infptarimp",
         Reach::OwnRights,
         [this](Form&) { type("{Ins}"); },
         {"No posee derechos para agregar nuevos registros"}},
        // It offers only the bars that the user may choose, and every bar of the maintenance asks for a right.
        {"fashortcut",
         Reach::OwnRights,
         [this](Form& form) {
             form["menu"].enter(2);
             type("{Ins}{F2}{Esc}");
         },
         {"Debe seleccionar una opción del sistema."}},
        {"fafpdeposi",
         Reach::Administrators,
         depositInBank,
         {noRight, "No se aplicó el depósito"},
         {"Depósito aplicado satisfactoriamente"}},
        {"fafppasar",
         Reach::Administrators,
         importEveryPage,
         {noRight, noRight, noRight, noRight},
         // The records that the files leave out are named before the "OK" of their page.
         {"OK", "OK",
          "Los registros siguientes no se importaron:\n"
          "El producto 000000000771003 SIN UBICACION de BSAIN01.DBF: no tiene ubicación.\n"
          "El producto 000000000771005 SIN UNIDAD de BSAIN01.DBF: no tiene unidad.",
          "OK",
          "Los registros siguientes no se importaron:\n"
          "La receta SOP001 SOPA de BRECET01.DBF: el código de venta PL01 ya está asignado.\n"
          "El ingrediente 771003 de la receta ENT001 de BRECET02.DBF: el producto 000000000771003 no existe.\n"
          "El ingrediente 771006 de la receta ENT001 de BRECET02.DBF: el producto 000000000771006 no existe.\n"
          "El ingrediente 771007 de la receta ENT001 de BRECET02.DBF: no tiene unidad.\n"
          "El ingrediente 771001 de la receta SOP001 de BRECET02.DBF: la receta SOP001 no existe.",
          "OK"}},
    };
    MainWindow window(workspace);
    show(window);
    // A form registered later that no bar opens is classed here, and in `openToAllByName` if every user may open it.
    const QStringList reached = onlyByName(workspace);
    for (const QString& name : reached) {
        EXPECT_TRUE(std::ranges::any_of(forms, [&](const ByName& form) { return form.form == name; }))
            << name.toStdString() << " opens only by its name and is not classed";
    }
    for (const ByName& each : forms) {
        SCOPED_TRACE(each.form.toStdString());
        ASSERT_TRUE(reached.contains(each.form)) << "a bar opens it";
        signOnAs("CAJERA");
        const Table before = businessDigest(db);
        Form* form = openByName(each.form);
        if (each.reach == Reach::Administrators) {
            EXPECT_EQ(form, nullptr);
            EXPECT_THAT(user.told(), ElementsAre(noRight));
            // Reached by a way that the menu does not guard, its postings still refuse.
            form = workspace.doform(each.form);
        } else {
            EXPECT_NE(form, nullptr);
            EXPECT_THAT(user.told(), IsEmpty());
        }
        ASSERT_NE(form, nullptr);
        if (each.post) {
            each.post(*form);
            EXPECT_EQ(user.told(), each.refusals);
        }
        EXPECT_THAT(changedTables(before, businessDigest(db)), IsEmpty());
        ASSERT_TRUE(workspace.closeAll());
        if (each.reach != Reach::Administrators)
            continue;

        // An administrator opens it; one no longer an administrator when he posts is refused, with nothing written.
        signOnAs("ADMIN");
        form = openByName(each.form);
        ASSERT_NE(form, nullptr);
        given("update geadminusu set ctipusario = 'U' where ccodigousu = 'ADMIN'");
        const Table demoted = businessDigest(db);
        each.post(*form);
        EXPECT_EQ(user.told(), each.refusals);
        EXPECT_THAT(changedTables(demoted, businessDigest(db)), IsEmpty());
        given("update geadminusu set ctipusario = 'A' where ccodigousu = 'ADMIN'");
        each.post(*form);
        EXPECT_EQ(user.told(), each.done);
        EXPECT_THAT(changedTables(before, businessDigest(db)), testing::Not(IsEmpty()));
        ASSERT_TRUE(workspace.closeAll());
    }
}

} // namespace
} // namespace nivar
