#include "core/session.h"
#include "receipt_scenario.h"
#include "receipts/layouts/receipt_layouts.h"
#include "receipts/registry.h"
#include "restaurant/bill_builder.h"

#include <set>

namespace nivar {
namespace {

/// A name that would act on a printer if it reached it as it is: macro words of the dot-matrix forms, a line break,
/// control bytes, upper control codes, which printers that have them read as commands, and the typographic
/// characters that code page 1252 puts on those same bytes, which come with every text pasted from an office program.
QString hostile(const QString& word) {
    return word + " $H1ON$$CRLF$" + QChar(0x0e) + QChar(0x1b) + "p" + QChar(0x85) + QChar(0x9b) +
           "$BON$ ›@ Œ Š Ž „ “ ” … – € FIN";
}

/// The same name as it prints where nothing in it acts: each control a blank, the macro words mere words.
QString harmless(const QString& word) {
    return word + " #H1ON##CRLF#  p  #BON# >@ O S Z \" \" \" . - E FIN";
}

/// A name as it may come typed or pasted: its accents apart from their letters, an emoji of three code points and a
/// right-to-left mark.
QString decomposed(const QString& word) {
    return word + " Nu\u0301n\u0303ez\U0001F469\u200D\U0001F4BB\u200F";
}

/// The same name as it prints: composed, one "?" for the emoji, and without the mark.
QString composed(const QString& word) {
    return word + " Núñez?";
}

/// A name in characters that a page's font has and code page 1252 lacks or puts on its upper control codes.
QString typographic(const QString& word) {
    return word + " €ũŒ“—”";
}

/// The job's control bytes in their order: what the printer takes as commands, whatever the text around them says.
QByteArray controlsOf(const QByteArray& job) {
    QByteArray controls;
    for (const char byte : job) {
        const auto code = uchar(byte);
        if (code < 32 || (code >= 127 && code < 160))
            controls += byte;
    }
    return controls;
}

/// Every receipt routine over a product, an associate and a form of payment whose names hold all of that: the
/// invoices of the receipts' scenario, a restaurant bill, a layaway, a bus ticket and a dispatch order.
class HostileNames : public ReceiptScenario {
protected:
    void SetUp() override {
        // No reprint is asked for, and the receipts of layouts print on the receipts' printer.
        user.standingAnswer = Answer::No;
        session.values().vpbc_impresora = "Recibos";
        session.devices->layouts.add(receiptLayouts());
        ReceiptScenario::SetUp();
        givenScript("schema/sample/restaurant_bills.sql");
        given("insert into asmaestras (cidasociad, cnombrecom) values ('1-1111-1111', 'x'), ('2-0222-0222', 'x')"
              " on conflict do nothing");
        given("update fadetadocu set cnumproduc = (select min(cnumproduc) from inproducto) where cnumproduc is null");
        bill = writeRestaurantBill(session, {.ccodigocaj = "0090",
                                             .ccodbodega = "0002",
                                             .cidasociad = "1010",
                                             .cnombrecli = "x",
                                             .ctipoclien = "1",
                                             .nidmenu = 1,
                                             .items = {{"PL01", 1}, {"AGUA", 2}}})
                   .nconsfactu;
        // The dispatch order's invoice.
        given("insert into fadocument (nconsdocum, cnumdocume, ccodigocaj, cnombrecli, cidasociad, ccodmoneda,"
              " nmontotota, dfechacrea) values (9101, '000000000000200', '0002', 'x', '1010', '001', 100,"
              " '2026-12-28 10:00:00')");
        given("insert into fadetadocu (nconsdocum, cnumdocume, ccodigocaj, norden, cnumproduc, cdescprodu,"
              " ncantidad) select 9101, '000000000000200', '0002', 1, min(cnumproduc), 'x', 1 from inproducto");
        // A layaway, in both of its tables.
        for (const char* headers : {"faencaapar", "faencapar1"})
            given(QString("insert into %1 (nconsdocum, cnumaparta, ccodigocaj, cnombrecli, cidcliente, ccodigousu,"
                          " dfechacrea, nmontoneto, nmontoimpu, nmontotota, nmontodesc) values (301, '000123', '0002',"
                          " 'x', '1-1111-1111', 'CAJERA', '2026-12-20 10:00:00', 250, 26, 276, 0)")
                      .arg(headers));
        for (const char* lines : {"fadetaapar", "fadetapar1"})
            given(QString("insert into %1 (nconsdocum, norden, cnumproduc, cdescprodu, ncantidad, npreciouni,"
                          " nmtoimpues) values (301, 1, 'LAV-200', 'x', 2, 100, 26)")
                      .arg(lines));
        // A bus ticket of one day, both trips.
        given("insert into fpdocument (cnumdocume, ccodigocaj, cidruta, cidempresa, cnombrecli, cidasociad, "
              "ccodigousu, nmontotota, dfechacrea) values ('0000000042', '0005', 'CARSJO', 'TRANSVA', 'x', '1001',"
              " 'ADMIN', 1300, '2026-12-28')");
        given("insert into fpdetadocu (cnumdocume, dfecha, cidhorario, centrada, csalida, npreciotot) values "
              "('0000000042', '2026-12-29', 'DIURNO', 'S', 'S', 1300)");
        // The cafeteria's receipts print on the parameters' printer.
        given("update faparametr set crutaimpre = 'Recibos'");
        format = value("select creporte from faencimpre where cconsforma = '0002'").text();
    }

    /// Every name that a receipt prints of the product, the associate and the form of payment.
    void name(const std::function<QString(const QString&)>& as) {
        nameGoodsAndCustomers(as("ARROZ"), as("ANA"));
        given("update faformapag set cdetacorto = left(:name, 15), cdetformpa = left(:name, 30)", {{"name", as("E")}});
        payments = Table({"ccodformpa", "cdetformpa", "nmontoapli"}, {{"01", as("E"), Decimal(276)}});
        ticketName = as("ANA");
    }

    /// The product's name and the associate's, wherever a receipt reads them.
    void nameGoodsAndCustomers(const QString& product, const QString& associate) {
        for (const char* lines : {"fadetadocu", "fadetaapar", "fadetapar1"})
            given(QString("update %1 set cdescprodu = :name").arg(lines), {{"name", product}});
        given("update inproducto set cnomproduc = :name", {{"name", product}});
        given("update fadetasoda set cdeproduct = :name", {{"name", product}});
        for (const char* headers : {"fadocument", "fafactsoda", "faencaapar", "faencapar1", "fpdocument"})
            given(QString("update %1 set cnombrecli = :name").arg(headers), {{"name", associate}});
        given("update asmaestras set cnombrecom = :name", {{"name", associate}});
    }

    /// The call that prints the document of the routine's kind.
    ReceiptCall callOf(const receipt::ReceiptRoutine& routine) const {
        const QString name = routine.name, file = routine.file;
        if (file.contains("restaurant") || name == "RESTASEFRIM")
            return {
                .plcc_ccaja = "0090", .plcc_nconsdocum = bill, .plcc_ccodigocaj = "0090", .plcc_ccodbodega = "0002"};
        if (file.contains("bus_tickets"))
            return {.plcc_nconsdocum = 42, .extra = ticketName, .vlcc_cidasociad = "1001"};
        if (file.contains("dispatch_order"))
            return callFor(9101);
        if (file.contains("layaway")) {
            ReceiptCall call = callFor(-301);
            call.cur_detpago = &payments;
            return call;
        }
        return callFor(cashSale);
    }

    /// What the routine printed: its raw jobs one after the other, and how many pages it printed through a layout.
    QByteArray printedBy(const receipt::ReceiptRoutine& routine, qsizetype& pages, QString& refused) {
        output.jobs.clear();
        output.reports.clear();
        try {
            routine.run(session, callOf(routine));
        } catch (const std::exception& failure) {
            refused = failure.what();
        }
        QByteArray bytes;
        for (const auto& job : output.jobs)
            bytes += job.bytes;
        pages = qsizetype(output.reports.size());
        return bytes;
    }

    /// The layout that the routine prints through: its installation's where it has one, else the format's.
    QString layoutOf(const receipt::ReceiptRoutine& routine) const {
        static const std::map<QString, QString> layouts{{"COMPROBANTEREMOT3", "REMOTE9"},
                                                        {"COMPROBREMOTULKO", "TIQUETECAFE"}};
        const auto layout = layouts.find(routine.name);
        return layout == layouts.end() ? format : layout->second;
    }

    /// The pages that the routine prints through its layout.
    const std::vector<CapturedOutput::Printed>& pagesOf(const receipt::ReceiptRoutine& routine) {
        given("update faencimpre set creporte = :layout where cconsforma = '0002'", {{"layout", layoutOf(routine)}});
        qsizetype pages = 0;
        QString refused;
        printedBy(routine, pages, refused);
        return output.reports;
    }

    /// What the routine prints on `layout` over the names as `before` makes them, and then as `after` does.
    struct Prints {
        QByteArray before, after;
        qsizetype pagesBefore = 0, pagesAfter = 0;
        QString refused;
    };
    Prints printedOver(const receipt::ReceiptRoutine& routine, const QString& layout,
                       const std::function<QString(const QString&)>& before,
                       const std::function<QString(const QString&)>& after) {
        given("update faencimpre set creporte = :layout where cconsforma = '0002'", {{"layout", layout}});
        Prints prints;
        name(before);
        prints.before = printedBy(routine, prints.pagesBefore, prints.refused);
        name(after);
        prints.after = printedBy(routine, prints.pagesAfter, prints.refused);
        return prints;
    }

    qint64 bill = 0;
    /// The register's format's layout, which some routines print through.
    QString format;
    Table payments;
    QString ticketName;
};

// A text receipt prints the names as blanks and words: its control bytes are the same, one for one, as over names
// that hold nothing that acts. A receipt that prints through a layout hands the names to the report engine, which
// writes a page and no printer's bytes.
TEST_F(HostileNames, NoReceiptRoutineLetsANameActOnThePrinter) {
    QStringList silent;
    int raw = 0;
    for (const receipt::ReceiptRoutine* routine : receipt::receiptRoutines()) {
        SCOPED_TRACE(routine->name);
        const Prints prints = printedOver(*routine, layoutOf(*routine), harmless, hostile);
        EXPECT_EQ(prints.pagesAfter, prints.pagesBefore);
        if (prints.before.isEmpty() && prints.after.isEmpty()) {
            if (prints.pagesBefore == 0)
                silent << QString(routine->name) + " " + prints.refused;
            continue;
        }
        ++raw;
        EXPECT_EQ(controlsOf(prints.after).toHex().toStdString(), controlsOf(prints.before).toHex().toStdString())
            << spelled(prints.after).toStdString();
    }
    EXPECT_THAT(silent, IsEmpty());
    EXPECT_GT(raw, 70);
}

// A receipt that prints through a layout is a page, whose font has every character of the names: none of them
// prints as the raw printer's look-alike, in the client's name, a product or a form of payment.
TEST_F(HostileNames, APageKeepsEveryCharacterOfAName) {
    name(typographic);
    std::set<QString> named;
    for (const receipt::ReceiptRoutine* routine : receipt::receiptRoutines()) {
        SCOPED_TRACE(routine->name);
        for (const CapturedOutput::Printed& page : pagesOf(*routine)) {
            const QString text = page.text();
            if (text.contains("€ũŒ“—”"))
                named.insert(page.layout);
            EXPECT_FALSE(text.contains("E?O")) << page.layout.toStdString() << ":\n" << text.toStdString();
        }
    }
    EXPECT_THAT(named, testing::IsSupersetOf({"sodaremoto", "sodaremot2", "sodaremot4", "sodarechef", "tiquetecafe"}));
}

// A text receipt measures a name as it prints: one typed with its accents apart, an emoji and a mark that steers
// the direction of the text prints the very bytes of that name composed, every column where it was.
TEST_F(HostileNames, ANameTypedDecomposedPrintsAsItsComposedForm) {
    int raw = 0;
    for (const receipt::ReceiptRoutine* routine : receipt::receiptRoutines()) {
        SCOPED_TRACE(routine->name);
        const Prints prints = printedOver(*routine, format, composed, decomposed);
        EXPECT_EQ(prints.pagesAfter, prints.pagesBefore);
        EXPECT_EQ(spelled(prints.after).toStdString(), spelled(prints.before).toStdString());
        raw += prints.before.isEmpty() ? 0 : 1;
    }
    EXPECT_GT(raw, 70);
}

// A page counts a text as its reader does: the names, the company's legal id and the register's legend typed with
// their accents apart are cut where the same texts composed are, and no letter is parted from its accent.
TEST_F(HostileNames, APageCutsTextsTypedDecomposedAsTheSameTextsComposed) {
    const QString name = "CAFÉ Ñ É Ñ É GRANO ÉXTRA ÑANDÚ É É É É É FIN", legalId = "3-101-ÉÑ-ÁÉÍÓÚ-ÉÉ-9";
    const QString legend = "Autorización de la Dirección Géneral de Tributación número ÉÉÉÉÉ, según la resolución "
                           "publicada en La Gaceta oficial";
    const auto pagesOver = [&](QString::NormalizationForm form) {
        nameGoodsAndCustomers(name.normalized(form), name.normalized(form));
        given("update gecompania set ccedjurid = :id", {{"id", legalId.normalized(form)}});
        given("update facajas set cdescautor = :legend", {{"legend", legend.normalized(form)}});
        QStringList pages;
        for (const receipt::ReceiptRoutine* routine : receipt::receiptRoutines())
            for (const CapturedOutput::Printed& page : pagesOf(*routine))
                pages += QString(routine->name) + " " + page.layout + ":\n" +
                         page.text().normalized(QString::NormalizationForm_C);
        return pages;
    };
    const QStringList composed = pagesOver(QString::NormalizationForm_C);
    const QStringList decomposed = pagesOver(QString::NormalizationForm_D);
    ASSERT_EQ(decomposed.size(), composed.size());
    EXPECT_GE(composed.size(), 5);
    for (qsizetype page = 0; page < composed.size(); ++page)
        EXPECT_EQ(decomposed[page].toStdString(), composed[page].toStdString());
}

} // namespace
} // namespace nivar
