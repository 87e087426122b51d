/*
 * Drives the purchasing parameters form and the supplier types form with scripted keys and clicks,
 * then compares the stored rows with what was typed. In the parameters form {F4} starts a change
 * and {F2} saves it; a refused save leaves the form in Modify, so a test can correct the value and
 * save again. Messages to the user are read through user.told().
 */
#include "core/system_devices.h"
#include "purchasing/layouts/purchasing_layouts.h"
#include "purchasing/ui/purchasing_forms.h"
#include "support/form_scenario.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QTimer>

namespace nivar {
namespace {

class PurchasingSetup : public FormScenario {
protected:
    // Forms and report layouts are registered before a test opens anything; the supplier types
    // test needs both, as it also prints.
    PurchasingSetup() {
        workspace.add(purchasingForms());
        session.devices->layouts.add(purchasingLayouts());
    }
};

TEST_F(PurchasingSetup, TheParametersAreCreatedOnAnEmptyTableAndKeptByKeys) {
    given("delete from cpparametr");
    // Opening the form is enough to create the row: the defaults are read below before any key is
    // typed.
    Form& form = open("cpfpparame");
    EXPECT_THAT(
        rows("select nconsorden, nconssolic, nconotadeb, nconotacre, nlote, nconanulac, caprosolic, caproorden, "
             "cautorpago, cpermitpag, ncantdperm, nmontomini, ccodbodega, crutaarchi from cpparametr"),
        ElementsAre("1|1|1|1|1|1|S|S|S|N|0|0||"));
    photograph(form);
    // Typed counters of 0 or less become 1.
    type("{F4}0{Enter}-5{Enter}");
    EXPECT_EQ(form["nconsorden"].number(), 1);
    EXPECT_EQ(form["nconssolic"].number(), 1);
    click("chkpermitpag");
    EXPECT_TRUE(form["ndiaspermit"].isEditable());
    // The days typed here are stored in the column ncantdperm.
    form["ndiaspermit"].set(7);
    form["cboBodegas"].set("GAST");
    type("{F2}");
    EXPECT_THAT(rows("select cpermitpag, ncantdperm, ccodbodega from cpparametr"), ElementsAre("S|7|GAST"));
    // Unticked, the days are 0 again.
    type("{F4}");
    click("chkpermitpag");
    type("{F2}");
    EXPECT_THAT(rows("select cpermitpag, ncantdperm from cpparametr"), ElementsAre("N|0"));
    // The saves changed the row made on opening and added no second one.
    EXPECT_EQ(value("select count(*) from cpparametr"), 1);
}

TEST_F(PurchasingSetup, ACustomOrderFormatNeedsItsFile) {
    Form& form = open("cpfpparame");
    type("{F4}");
    click("chkformpers");
    // The format is ticked but has no file yet, so the save is refused and the form stays open for
    // the path.
    type("{F2}");
    EXPECT_THAT(user.told(), ElementsAre(Mentions("Debe escoger el Archivo que va a utilizar")));
    EXPECT_EQ(form.mode(), Mode::Modify);
    // The blanks around the path are dropped on saving: the stored value starts at the slash.
    form["txtruta"].set("  /formatos/orden.xlsx ");
    type("{F2}");
    EXPECT_EQ(value("select cutiformpe || crutaarchi from cpparametr"), "S/formatos/orden.xlsx");
    // Unticking empties the path.
    type("{F4}");
    click("chkformpers");
    type("{F2}");
    EXPECT_EQ(value("select cutiformpe || crutaarchi from cpparametr"), "N");
}

// The format's picker starts in the print folder, made if missing, where no folder is kept for workbooks.
TEST_F(PurchasingSetup, TheOrderFormatsPickerStartsInTheFolderKeptOrThePrintFolder) {
    // Made absolute because the dialog's folder is read as an absolute path too.
    const QString prints = QDir(outputFolder(session.settings)).absolutePath();
    const QString kept = company.folder().filePath("formatos");
    QDir().mkpath(kept);
    open("cpfpparame");
    type("{F4}");
    click("chkformpers");
    // The picker is the system's file dialog, which no script closes: it is read, then closed.
    closesUnscriptedDialogs = true;
    // Each pair holds the folder stored and the one where the picker must start. The second is
    // stored with a trailing slash, which absolutePath leaves out.
    for (const auto& [folder, start] : std::vector<std::pair<QString, QString>>{{"", prints}, {kept + "/", kept}}) {
        given("update geparamgen set crutaimpre = :folder", {{"folder", folder}});
        QString shown;
        // Must be queued before the click, which does not return while the modal dialog is open;
        // the timer then fires inside the dialog's own event loop. If no file dialog is active,
        // shown stays empty and the comparison fails.
        QTimer::singleShot(0, [&] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                shown = dialog->directory().absolutePath();
                dialog->reject();
            }
        });
        click("cmdruta");
        EXPECT_EQ(shown, start);
        EXPECT_TRUE(QFileInfo(shown).isDir());
    }
}

TEST_F(PurchasingSetup, ANumberItsColumnCannotHoldIsRefusedBeforeTheSave) {
    // The counters take ten figures where some columns are integers; the amounts fit their columns by their masks.
    Form& form = open("cpfpparame");
    type("{F4}");
    // Parsed from text because the number is too large for an int.
    form["nconsorden"].set(Decimal::parse(u"9999999999").value());
    type("{F2}");
    EXPECT_THAT(user.told(), ElementsAre("Consecutivo de ordenes de compra excede el máximo permitido (2147483647)."));
    EXPECT_EQ(form.mode(), Mode::Modify);
    // The refused value did not reach the table, which still holds the counter's default.
    EXPECT_EQ(value("select nconsorden from cpparametr"), 1);
    // A ten-figure counter of a column of ten figures is kept.
    form["nconsorden"].set(2147483647);
    form["nconotacre"].set(Decimal::parse(u"9999999999").value());
    type("{F2}");
    EXPECT_THAT(user.told(), IsEmpty());
    EXPECT_EQ(value("select nconsorden || '|' || nconotacre from cpparametr"), "2147483647|9999999999");
}

TEST_F(PurchasingSetup, SwitchesOfInstallationsShowTheirOwnFields) {
    struct Case {
        const char* installation;
        const char* field;
    };
    // Each field must be missing at installation 9999 and present at its own. The form is closed
    // and opened again after each switch, so that it is built for the installation just set.
    for (const Case& test : {Case{"0450", "nconanulac"}, Case{"0017", "chkusuarios"}, Case{"0183", "chkmtomin"},
                             Case{"0226", "chkcutfechdoc"}}) {
        atInstallation("9999");
        EXPECT_FALSE(open("cpfpparame").findField(test.field)) << test.field;
        type("{Esc}");
        atInstallation(test.installation);
        EXPECT_TRUE(open("cpfpparame").findField(test.field)) << test.field;
        type("{Esc}");
    }
    // Without warehouses there is no destination to choose, not even expenses.
    given("delete from inbodegas");
    EXPECT_TRUE(open("cpfpparame")["cboBodegas"].rules().choices.empty());
}

TEST_F(PurchasingSetup, ASupplierTypeIsKeptAndOneInUseIsNotDeleted) {
    Form& form = open("cpfpcatprv");
    photograph(form);
    // The typed 7 is stored as 0007, filled with zeros to four figures.
    type("{Ins}7{Enter}Servicios profesionales{F2}");
    EXPECT_EQ(value("select cdescripci from cptipoprov where ctipoprove = '0007'"), "Servicios profesionales");
    // A code of 0 counts as missing, 7 repeats the type just saved, and 8 is free but has no
    // description. The second case therefore depends on the insert above.
    for (const auto& [keys, message] : {std::pair{"{Ins}0{F2}", "Debe incluir el código del tipo de proveedor"},
                                        std::pair{"{Ins}7{F2}", "Ya existe un tipo de proveedor con el códgio"},
                                        std::pair{"{Ins}8{F2}", "Debe incluir la descripción del tipo de proveedor"}}) {
        type(keys);
        EXPECT_THAT(user.told(), Contains(Mentions(message)));
        // Leaves the refused entry, so that the next {Ins} starts a new one.
        type("{Esc}");
    }
    // The sample's suppliers are of type 0001.
    user.standingAnswer = Answer::Yes;
    type("{Home}{Del}");
    EXPECT_THAT(user.told(), Contains(Mentions("ya que existen proveedores con esta categoría")));
    EXPECT_TRUE(db.has("cptipoprov", {{"ctipoprove", "0001"}}));
    type("{Ctrl+P}");
    EXPECT_EQ(output.reports.at(0).layout, "cpretipprv");
    EXPECT_EQ(output.reports.at(0).rows().size(), 3);
}

} // namespace
} // namespace nivar
