#include "app/all_forms.h"
#include "app/all_layouts.h"
#include "core/reports.h"
#include "core/session.h"
#include "forms/printing/window_dialogs.h"
#include "output/layout.h"
#include "output/system/cups_spooler.h"
#include "output/system/desktop_viewer.h"
#include "output/workbook.h"
#include "restaurant/bill_builder.h"
#include "restaurant/restaurant_void.h"
#include "support/form_scenario.h"

#include <QDir>
#include <QTemporaryDir>

namespace nivar {
namespace {

/// A workstation with no printer of its own, whose desktop has no program for the files it saves: the opener fails
/// at once, as the desktop's does when it finds no method for a PDF or a workbook.
class UnopenedFiles : public FormScenario {
protected:
    struct NoQueues : CupsSpooler {
        using CupsSpooler::CupsSpooler;
        QStringList printers() override { return {}; }
        QString defaultPrinter() override { return {}; }
    };

    UnopenedFiles() {
        addAllForms(workspace);
        addAllLayouts(session.devices->layouts);
        session.devices->layouts.add(
            {{.names = {"numbers"}, .title = "Números de factura", .columns = {banded::column("n", "Factura")}}});
        session.devices->dialogs = std::make_shared<WindowDialogs>(workspace);
        const auto viewer = std::make_shared<DesktopViewer>(
            "sh -c \"echo 'xdg-open: no method available' >&2; exit 3\" opener", folder.path());
        session.devices->viewer = viewer;
        session.devices->spooler = std::make_shared<NoQueues>(folder.path(), viewer);
    }

    Report numbers() { return {"numbers", db.query("select generate_series(1, 3) as n")}; }

    /// What the folder holds with that extension.
    QStringList saved(const QString& extension) const {
        QStringList files;
        for (const QString& name : QDir(folder.path()).entryList({"*." + extension}, QDir::Files))
            files += folder.filePath(name);
        return files;
    }

    const QTemporaryDir folder;
};

// The opener's failure was a refusal: the print dialog stayed open for a second copy, the restaurant's void said its
// saved voucher was not printed, the cash movement never said it was applied, and a report or a workbook lost the
// message that says where it was saved.
TEST_F(UnopenedFiles, AFileSavedIsAPrintDoneAndTheUserIsToldOnceWhereItIs) {
    struct Case {
        const char* path;
        std::function<void()> action;
        const char* extension;
        /// The one message that names the file, before its path; in `told` where it is a box.
        QString where;
        QStringList told;
        /// Where a second file is saved, the words that name it after the first.
        QString secondFile = {};
        const char* secondExtension = nullptr;
    };
    const std::vector<Case> cases{
        {"the report dialog closes after the file printer",
         [&] {
             session.devices->currentPrinter = Spooler::filePrinter();
             inDialog("Prints_Reportes", "{Enter}");
             param_impresion(session, numbers(), true);
         },
         "pdf",
         "El reporte fue guardado en ",
         {}},
        {"the preview prints to the file printer",
         [&] {
             inDialog("Prints_Reportes", "{Enter}");
             inDialog("wpreview", "{Ctrl+P}{Esc}");
             inDialog("impresoras", "{Enter}");
             param_impresion(session, numbers());
         },
         "pdf",
         "El reporte fue guardado en ",
         {}},
        {"the cash movement is applied after its voucher",
         [&] {
             open("fafpmovcaj");
             inDialog("impresoras", "{Enter}");
             type("{Ins}{Tab}{Tab}1{Tab}Fondo de cambio{Tab}50000{F2}");
         },
         "pdf",
         "El reporte fue guardado en ",
         {"Transacción aplicada satisfactoriamente"}},
        {"the restaurant's void counts its voucher printed",
         [&] {
             givenScript("schema/sample/restaurant_bills.sql");
             given("update faparacaja set cconsgener = 'C' where ccodigocaj = '0090'");
             given("update faencimpre set ccomproban = 'SODAREMOTO' where cconsforma = '0004'");
             session.values().vpbc_impresora = Spooler::filePrinter();
             const WrittenBill bill = writeRestaurantBill(session, {.ccodigocaj = "0090",
                                                                    .ccodbodega = "0002",
                                                                    .cidasociad = "1010",
                                                                    .cnombrecli = "ASOCIADO 1010",
                                                                    .ctipoclien = "1",
                                                                    .nidmenu = 1,
                                                                    .items = {{"PL01", 1}, {"AGUA", 2}}});
             const InvoiceToVoid shown =
                 loadRestaurantBill(session, {.ccodigocaj = "0090", .nnumdocume = bill.nnumdocume}).value();
             user.willAnswer(Answer::Yes);
             EXPECT_TRUE(
                 anularFacturaSoda(session, readRestaurantVoidSettings(session), shown, {.ccodigocaj = "0090"}));
         },
         "pdf",
         "El reporte fue guardado en ",
         {"Factura anulada satisfactoriamente."}},
        {"a receipt's text",
         [&] { EXPECT_TRUE(printRaw(session, Spooler::filePrinter(), "\033@Tiquete de Autobus\r\n")); },
         "txt",
         "El comprobante fue guardado en ",
         {},
         "\nEl archivo para la impresora es ",
         "prn"},
        {"a workbook shown",
         [&] {
             Workbook workbook;
             workbook.sheet().write(1, 1, "Comisiones");
             showWorkbook(session, workbook, "Comisiones");
         },
         "xlsx",
         "El archivo fue guardado en ",
         {}},
        {"a workbook saved where it was asked, then opened",
         [&] {
             Workbook workbook;
             workbook.sheet().write(1, 1, "Impuestos");
             EXPECT_TRUE(deliverWorkbook(session, workbook, "Reporte_tributario", folder.filePath("Reporte_tributario"),
                                         {.opened = true}));
         },
         "xlsx",
         "Archivo de Excel generado correctamente en la siguiente ruta: \n\n",
         {"Archivo de Excel generado correctamente en la siguiente ruta: \n\n"}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.path);
        for (const char* extension : {"pdf", "txt", "prn", "xlsx"}) {
            for (const QString& file : saved(extension))
                QFile::remove(file);
        }
        user.notices.clear();
        static_cast<void>(user.told());
        guarded(session, each.action);
        for (Form* form : workspace.openForms())
            form->close();

        const QStringList files = saved(each.extension);
        ASSERT_EQ(files.size(), 1) << files.join(", ").toStdString();
        QStringList told = user.told();
        QStringList expected = each.told;
        for (QString& text : expected) {
            if (text == each.where)
                text += files[0];
        }
        EXPECT_EQ(told, expected);
        // Where the file is is said once, by the message that names it.
        QStringList naming = user.notices.filter(folder.path()) + told.filter(folder.path());
        QString names = each.where + files[0];
        if (each.secondExtension) {
            const QStringList second = saved(each.secondExtension);
            ASSERT_EQ(second.size(), 1);
            names += each.secondFile + second[0];
        }
        EXPECT_EQ(naming, QStringList{names});
    }
}

} // namespace
} // namespace nivar
