/*
 * Drives maintenance forms with keys, from paging and editing to saving, filtering, printing and
 * deleting, and compares the fields, the messages and the table's rows. Each test changes the
 * description `bins` first and then opens the form, which is built from a copy of it. Changes made
 * with given() while a form is open stand for another workstation or an administrator, and show
 * what the form reads again before it writes.
 */
#include "forms/maintenance_form.h"
#include "forms/older_bar_form.h"
#include "support/form_scenario.h"

#include <QLineEdit>

namespace nivar {
namespace {

class RecordKeeping : public FormScenario {
protected:
    // The rows hold what the form must cope with: a kind, X, that its list does not offer, a time
    // of day behind a date field, and a key of two columns whose order is nuts, bolts, washers.
    RecordKeeping() {
        given("create table bins (shelf varchar(2) collate es, slot integer, label varchar(8) collate es, "
              "kind varchar(1), stock numeric(6,2), counted timestamp, primary key (shelf, slot))");
        given("insert into bins values ('A', 1, 'nuts', 'X', 1, '2020-01-02 03:04'), ('A', 2, 'bolts', 'N', 2, null), "
              "('B', 1, 'washers', 'N', 3, null)");
    }

    // The entry returns `bins` by value when the form opens, so a later change to `bins` does not
    // reach an open form. The cast holds because the entry builds a MaintenanceForm.
    MaintenanceForm& openBins() {
        workspace.add({maintenanceEntry("bins", [this](Session&) { return bins; })});
        return static_cast<MaintenanceForm&>(open("bins"));
    }

    Maintenance bins{.tabla = "bins",
                     .body = Fields{campo("shelf", "Shelf").key(), numero("slot", "Slot").key(),
                                    campo("label", "Label"), numero("stock", "Stock"), fecha("counted", "Counted"),
                                    combos("kind", "Kind", {{"New", "N"}, {"Used", "U"}}),
                                    campo("absent", "Absent").optional()},
                     .campos_buscar = {"label", "stock"},
                     .titulos_campos = {"Label", "Stock"}};
};

// stock is numeric(6,2), which leaves four digits before the point: 12345 / 10 shows as 1,234.50,
// with its comma, though the picture given is wider.
TEST_F(RecordKeeping, AnAmountSizedByItsColumnKeepsItsGroupsOfThousands) {
    bins.body = Fields{campo("shelf", "Shelf").key(), numero("slot", "Slot").key(), campo("label", "Label"),
                       numero("stock", "Stock", "999,999.99")};
    Form& form = openBins();
    form["stock"].set(Decimal(12345) / 10);
    EXPECT_EQ(form.control<QLineEdit>("stock").text(), "1,234.50");
    form["slot"].set(Decimal(1234));
    EXPECT_EQ(form.control<QLineEdit>("slot").text(), "1,234");
}

TEST_F(RecordKeeping, PagingGoesRoundACompoundKeyAtOneRequestAMove) {
    Form& form = openBins();
    EXPECT_FALSE(form["absent"].isShown());
    // Counted after the opening, so that only the five moves are measured. From nuts the third
    // Right goes round from washers to nuts, and Left goes back round to washers.
    const qint64 before = db.requests();
    QStringList seen;
    for (const char* key : {"{Right}", "{Right}", "{Right}", "{Left}", "{Home}"}) {
        type(key);
        seen += form["label"].text();
    }
    EXPECT_THAT(seen, ElementsAre("bolts", "washers", "nuts", "washers", "nuts"));
    EXPECT_EQ(db.requests() - before, 5);
}

TEST_F(RecordKeeping, AColumnThatTheTableLacksIsAFaultOfTheDescription) {
    bins.body = Fields{campo("shelf", "Shelf").key(), numero("slot", "Slot").key(), campo("lable", "Label")};
    try {
        openBins();
        ADD_FAILURE() << "the form opened";
    } catch (const std::runtime_error& failure) {
        EXPECT_THAT(QString(failure.what()), Mentions("names the column lable, which bins lacks"));
    }
}

// Only the label may be written. It holds 8 characters, so the text is cut to "far too " and
// stored without its last space. The stock of 50, set during the edit, the kind X and the time
// 03:04 would be lost if the save wrote back the whole row as it was read.
TEST_F(RecordKeeping, OnlyChangedColumnsAreSaved) {
    openBins();
    type("{F4}far too long");
    given("update bins set stock = 50");
    type("{F2}");
    EXPECT_THAT(rows("select label, kind, stock, counted from bins where shelf = 'A' and slot = 1"),
                ElementsAre("far too|X|50|02/01/2020 03:04:00 AM"));
}

TEST_F(RecordKeeping, WhatCannotBeStoredCannotBeLeft) {
    Form& form = openBins();
    // A number beyond the picture is refused as typed, not cut to 1234.67.
    type("{F4}{Enter}12345x.678{Enter}");
    EXPECT_THAT(user.told(), ElementsAre("El monto máximo que admite el campo es 9,999.99"));
    EXPECT_EQ(focused(), "stock");
    // The refused text is still in the box, so it is selected to be replaced. 1234.67 fills the
    // column's six digits exactly; 31 February is no date, and F2 is refused for it.
    type("{Ctrl+A}1234.67{Enter}31/02/2026{F2}");
    EXPECT_EQ(form["stock"].number(), 1234.67_d);
    EXPECT_THAT(user.told(), ElementsAre(Mentions("La fecha no es válida")));
    // A second F2 gets no further than the first, and the form refuses to close while the date
    // stands.
    type("{F2}");
    EXPECT_EQ(focused(), "counted");
    EXPECT_FALSE(form.close());
}

// The hook adds 1 to each row, so a single commit gives 2, 3, 4 and, for the new bin, 0 + 1. Had
// an attempt that failed kept the hook's update, the stocks would be higher.
TEST_F(RecordKeeping, TheRowAndItsHooksCommitTogether) {
    bins.postsalvar = [](Form& form, Row&) { form.session.db.run("update bins set stock = stock + 1"); };
    MaintenanceForm& form = openBins();
    type("{Ins}C{Enter}1{Enter}");
    sweepFailures([&] { form.save(); });
    EXPECT_THAT(rows("select stock from bins order by shelf, slot"), ElementsAre("2", "3", "4", "1"));
}

TEST_F(RecordKeeping, AKeyTakenAfterTheDuplicateCheckIsRefusedAsADuplicate) {
    bins.mensaje_dups = "That bin exists";
    // Another workstation adds the same bin while this one is saving.
    bins.valid_salvar = [this](MaintenanceForm&, Row&) {
        // A connection of its own commits this row apart from the form's save, so the form's
        // insert then breaks the primary key.
        Connection(company.source()).run("insert into bins values ('C', 1, 'theirs', 'N', 0, null)");
    };
    MaintenanceForm& form = openBins();
    // Read again after the save: the duplicate is an answer to the user, and must add nothing to
    // gecerrores.
    const Value errors = value("select count(*) from gecerrores");
    type("{Ins}C{Enter}1{Enter}mine{F2}");
    EXPECT_THAT(user.told(), ElementsAre("That bin exists"));
    EXPECT_TRUE(form.isNew());
    EXPECT_EQ(focused(), "shelf");
    EXPECT_EQ(value("select count(*) from gecerrores"), errors);
    EXPECT_THAT(rows("select label from bins where shelf = 'C'"), ElementsAre("theirs"));
}

// TS is found in nuts and bolts but not in washers, so Left goes round from nuts to bolts; over
// the whole table it would reach washers. The quotes in the first value are searched for as typed:
// read as SQL, they would match each row.
TEST_F(RecordKeeping, TheFilterPagesWithinItsResult) {
    Form& form = openBins();
    inDialog("frmbuscar", [&](Form& filter) {
        filter.setValues(
            {{"cbuscado1", "x' or '1'='1"}, {"operador", "or"}, {"lstOperador1", "like"}, {"cbuscado2", "TS"}});
        photograph(filter);
        click("cmdBuscar");
    });
    type("{F3}{Left}");
    EXPECT_EQ(form["label"].text(), "bolts");

    // A search that finds nothing says so and leaves no filter behind: End reaches washers, which
    // the filter before had shut out.
    inDialog("frmbuscar", [&](Form&) { click("cmdBuscar"); });
    type("{F3}{End}");
    EXPECT_THAT(user.told(), ElementsAre("No se encontraron registros"));
    EXPECT_EQ(form["label"].text(), "washers");
}

// The row in gesistemas makes the suite's rights apply to the form, and the user holds none of
// them. Without such a row, as in the other tests, the actions are allowed.
TEST_F(RecordKeeping, EachActionNeedsItsRight) {
    given("insert into gesistemas (cformasist, menugener) values ('bins', '77')");
    openBins();
    type("{Ins}{F4}{Del}");
    EXPECT_THAT(user.told(),
                ElementsAre(Mentions("para agregar"), Mentions("para modificar"), Mentions("para borrar")));
}

TEST_F(RecordKeeping, RightsAreReadAgainAtSaveAndDelete) {
    MaintenanceForm& form = openBins();
    type("{F4}x");
    // Taken away while the row is being changed: through the suite's option, then through the menu.
    given("insert into gesistemas (cformasist, menugener) values ('bins', '77')");
    type("{F2}");
    EXPECT_TRUE(form.isEditing());
    // The refused save left the edit open, so it is reverted before the deletion is tried.
    form.revert();
    given("delete from gesistemas");
    session.menuGrants = [](Session&, const QString&) { return false; };
    type("{Del}");
    EXPECT_THAT(user.told(), ElementsAre(Mentions("para modificar"), Mentions("para borrar")));
    EXPECT_THAT(rows("select label from bins order by shelf, slot"), ElementsAre("nuts", "bolts", "washers"));
}

TEST_F(RecordKeeping, ThePrintReadsItsRightAgain) {
    int printed = 0;
    bins.caption = "Bins";
    bins.imprimir = [&](MaintenanceForm&) { ++printed; };
    openBins();
    type("{Ctrl+P}");
    EXPECT_EQ(printed, 1);
    // The right is taken away between two prints of the same open form, so the count stays at 1
    // only if the second Ctrl+P reads it again.
    given("insert into gesistemas (cformasist, menugener) values ('bins', '77')");
    type("{Ctrl+P}");
    EXPECT_EQ(printed, 1);
    EXPECT_THAT(user.told(), ElementsAre("No posee derechos de imprimir Bins"));
}

TEST_F(RecordKeeping, AFormUnderAHostReadsTheHostsRightsAgain) {
    MaintenanceForm& form = openBins();
    // Only the host is listed in gesistemas, not bins, so the refusal shows that the save asked
    // under the host's name.
    form.rightsForm = "host";
    type("{F4}x");
    given("insert into gesistemas (cformasist, menugener) values ('host', '77')");
    type("{F2}");
    EXPECT_TRUE(form.isEditing());
    EXPECT_THAT(user.told(), ElementsAre(Mentions("para modificar")));
}

// For each form `held` is true while the edit starts and false from the save on. The save must be
// refused with the edit still open, and after Esc the deletion too, with the three rows unchanged.
TEST_F(RecordKeeping, AFormThatDecidesItsRightsItselfReadsThatRightAgainAtEachWrite) {
    bool held = true;
    session.menuGrants = [&](Session&, const QString&) { return held; };
    // The suite knows the first two and grants them nothing: the menu's right, or the host's, decides them all the
    // same. The older bar asks for the form's own right at each action, here the menu's.
    given("insert into gesistemas (cformasist, menugener) values ('binsmenu', '77'), ('binshost', '77')");
    Maintenance byMenu = bins, byHost = bins, older = bins;
    byMenu.rightsPolicy = menuRightOnly;
    byHost.rightsForm = "host";
    older.name = "binsolder";
    workspace.add({maintenanceEntry("binsmenu", [=](Session&) { return byMenu; }),
                   maintenanceEntry("binshost", [=](Session&) { return byHost; }),
                   {"binsolder", [=](Workspace& workspace) {
                        return std::make_unique<OlderBarForm>(workspace, older, RecordName{"Bins"});
                    }}});
    for (const char* name : {"binsmenu", "binshost", "binsolder"}) {
        SCOPED_TRACE(name);
        held = true;
        auto& form = static_cast<MaintenanceForm&>(open(name));
        type("{F4}x");
        ASSERT_TRUE(form.isEditing());
        held = false;
        type("{F2}");
        EXPECT_TRUE(form.isEditing());
        type("{Esc}{Del}");
        EXPECT_THAT(user.told(), ElementsAre(Mentions("para modificar"), Mentions("derecho")));
        EXPECT_THAT(rows("select label from bins order by shelf, slot"), ElementsAre("nuts", "bolts", "washers"));
        form.done(QDialog::Rejected);
    }
}

// The table starts empty and has no key: the first save inserts the row with the initial 30, and
// the second must update it, not add another. The note takes 9 characters, "it's too ", and is
// stored without the apostrophe and the last space.
TEST_F(RecordKeeping, AParameterFormCreatesItsOneRow) {
    given("create table options (days integer, note varchar(9))");
    bins = {.tabla = "options", .body = Fields{numero("days", "Days").initially(30), descripcion("note", "Note")}};
    openBins();
    type("{F4}{F2}{F4}{Enter}it's too long{F2}");
    EXPECT_THAT(rows("select * from options"), ElementsAre("30|its too"));
}

} // namespace
} // namespace nivar
