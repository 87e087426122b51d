/*
 * Lays purchase documents out as tax-document workbooks, then saves or mails them. The layout
 * picks a shape, which gives the headings and the formulas for cost and total, and a running row
 * number moves down the sheet as the helpers write. Saving puts all suppliers into one workbook;
 * mailing builds one workbook for each supplier and attaches it. Both settle the password before
 * they build anything, so a run that must lock but has no password stops before a file or a mail
 * exists. Both also rely on the same grouping of rows by supplier.
 */
#include "reports/purchases/tax_document.h"

#include "base/refusal.h"
#include "core/mailing.h"
#include "core/output_files.h"
#include "core/session.h"
#include "output/files.h"
#include "reports/kit/sheet_writer.h"

#include <QDir>
#include <QTemporaryDir>

#include <set>

namespace nivar {
namespace {

/// A layout of the tax document: its columns from A, what it calls the cost and the purchase total, and its parts.
struct TaxShape {
    // The length of this list sets how many columns are headed and, above seven, makes documentRow
    // fill columns 8 to 11 as well.
    QStringList headings;
    std::function<Decimal(const Row&)> cost;
    // Empty for the one-supplier shape, where documentRow tests it and leaves out columns 6 and 7.
    // The sections by supplier call it untested, so a shape with oneSupplier false has to set it.
    std::function<Decimal(const Row&)> total;
    /// The supplier's heading at F4 and F5 above a single heading row, without subtotals or fills; else a section
    /// per supplier with its grey headings and subtotals and its total white on dark blue.
    bool oneSupplier;
};

// Net less discount plus tax: 100 with a discount of 5 and a tax of 13 gives 108. It is both the
// purchase total of the minimum layout and the figure compared with the minimum amount, so the two
// agree.
Decimal purchase(const Row& row) {
    return row.number("nmontoneto") - row.number("nmontodesc") + row.number("nmontoimpu");
}

// The shapes are static and built once, when first reached, so the reference stays valid after the
// call. A layout that none of the tests matches gets the shape of all suppliers.
const TaxShape& shapeOf(TaxLayout layout) {
    static const TaxShape minimum{
        .headings = {"Documento", "Fecha", "Costo de Compra", "Descuento", "Impuesto", "Total Compra", "Asiento"},
        .cost = [](const Row& row) { return row.number("nmontoneto"); },
        .total = purchase,
        .oneSupplier = false};
    static const TaxShape taxed{
        .headings = {"Documento", "Fecha", "Costo de Compra", "Descuento", "Impuesto", "Total Compra", "Asiento",
                     "Monto Gravado", "Imp. Venta", "Monto Total Gravado", "Descuento"},
        .cost =
            [](const Row& row) {
                // Works the cost back from the document's total: 108 with a discount of 5 and a
                // tax of 13 gives 108 + 5 - 13 = 100. Cost less discount plus tax then leads to
                // the total again.
                return row.number("nmontotota") + row.number("nmontodesc") - row.number("nmontoimpu");
            },
        .total = [](const Row& row) { return row.number("nmontotota"); },
        .oneSupplier = false};
    if (layout == TaxLayout::WithMinimum)
        return minimum;
    if (layout == TaxLayout::Taxed)
        return taxed;
    static const TaxShape all{
        .headings = {"Documento", "Fecha", "Costo de Compra", "Descuento", "Impuesto", "Total Compra", "Asiento"},
        .cost = [](const Row& row) { return row.number("nmontoneto"); },
        .total = [](const Row& row) { return row.number("nmontotota"); },
        .oneSupplier = false};
    // The discount does not enter this cost: a total of 108 with a tax of 13 gives 95, where the
    // taxed shape gives 100 for the same document with a discount of 5.
    static const TaxShape one{
        .headings = {"Documento", "Fecha", "Costo de Compra", "Descuento", "Impuesto"},
        .cost = [](const Row& row) { return row.number("nmontotota") - row.number("nmontoimpu"); },
        .total = {},
        .oneSupplier = true};
    return layout == TaxLayout::OneSupplier ? one : all;
}

void amount(Worksheet& sheet, int row, int column, const Decimal& value) {
    sheet.numberFormat({row, column}, amountFormat);
    sheet.write(row, column, Value(value));
}

// The "@" format marks the cell as text, so a spreadsheet keeps a document number such as 00123
// with its zeros, even when the cell is edited.
void text(Worksheet& sheet, int row, int column, const QString& value) {
    sheet.numberFormat({row, column}, "@");
    sheet.write(row, column, Value(value));
}

QString supplierLine(const Row& row) {
    return "Proveedor: " + row.text("ccodprovee").trimmed() + " " + row.text("ccompania");
}

QString idLine(const Row& row) {
    return "Cédula Jurídica: " + row.text("cnumcedula").trimmed();
}

/// A document's row; answers the row after it.
int documentRow(Worksheet& sheet, int at, const Row& row, const TaxShape& shape) {
    // Columns 1 to 5 are the same in each shape; only the cost formula differs.
    text(sheet, at, 1, row.text("cnumdocume"));
    sheet.numberFormat({at, 2}, shortDateFormat);
    sheet.write(at, 2, Value(row["dfechdocum"].date()));
    amount(sheet, at, 3, shape.cost(row));
    amount(sheet, at, 4, row.number("nmontodesc"));
    amount(sheet, at, 5, row.number("nmontoimpu"));
    if (shape.total) {
        amount(sheet, at, 6, shape.total(row));
        text(sheet, at, 7, row.text("cnumasient"));
    }
    // Only the taxed shape has more than seven headings. Tax and discount appear a second time
    // here, beside the taxed amount, and column 10 is taxed amount plus tax, for example 100 + 13
    // = 113.
    if (shape.headings.size() > 7) {
        amount(sheet, at, 8, row.number("total_venta_gravada"));
        amount(sheet, at, 9, row.number("nmontoimpu"));
        amount(sheet, at, 10, row.number("total_venta_gravada") + row.number("nmontoimpu"));
        amount(sheet, at, 11, row.number("nmontodesc"));
    }
    return at + 1;
}

// Ranges are given as top, left, bottom, right. Columns count from 1 and the list from 0, hence
// the minus one.
void headings(Worksheet& sheet, int at, const TaxShape& shape, bool grey) {
    for (int column = 1; column <= shape.headings.size(); ++column)
        sheet.write(at, column, Value(shape.headings[column - 1]));
    sheet.bold({at, 1, at, int(shape.headings.size())});
    if (grey)
        sheet.fill({at, 1, at, int(shape.headings.size())}, paletteColour(15));
}

/// The label white on dark blue beside its amount.
void darkTotal(Worksheet& sheet, int at, const QString& label, const Decimal& value) {
    // The label and amount sit in columns 5 and 6 whatever the width of the shape. The row number
    // is not moved on; that is left to the caller.
    sheet.write(at, 5, Value(label));
    amount(sheet, at, 6, value);
    styleText(sheet, {at, 5, at, 6}, 12, true);
    styleText(sheet, {at, 5}, 12, true, sheetWhite);
    sheet.fill({at, 5, at, 6}, paletteColour(11));
}

/// The suppliers in the order of their code, name and identification, each with its rows in the table's order.
std::vector<std::vector<qsizetype>> suppliersOf(const Table& rows) {
    // The map sorts by its key, and codes compare as text, so "10" comes before "9". The rows need
    // not arrive sorted, but one code with two names or identifications makes two suppliers. The
    // answers are positions in this table and mean nothing in another.
    std::map<std::tuple<QString, QString, QString>, std::vector<qsizetype>> suppliers;
    for (qsizetype index = 0; index < rows.size(); ++index)
        suppliers[{rows[index].text("ccodprovee"), rows[index].text("ccompania"), rows[index].text("cnumcedula")}]
            .push_back(index);
    std::vector<std::vector<qsizetype>> ordered;
    for (auto& [key, indices] : suppliers)
        ordered.push_back(std::move(indices));
    return ordered;
}

} // namespace

// A document is known by supplier code and number together, so number 15 of two suppliers is two
// documents. insert reports true only the first time a pair is seen, which keeps the first row and
// the table's order. taxDocument does not do this itself: it adds up each row it is given, so a
// repeated row would count twice in its totals.
Table eachDocumentOnce(const Table& rows) {
    Table once(rows.columns());
    std::set<std::pair<QString, QString>> seen;
    for (const Row& row : rows)
        if (seen.insert({row.text("ccodprovee").trimmed(), row.text("cnumdocume").trimmed()}).second)
            once.append(row);
    return once;
}

// Writes the title rows, then takes one of two paths: a plain list for one supplier, or a section
// for each supplier. The notice function may be empty and is tested before use. A refusal on the
// way hands nothing over, since the workbook is returned only at the end.
Workbook taxDocument(const Session& session, const Table& rows, TaxLayout layout,
                     const std::optional<QString>& password, const std::optional<MinimumAmount>& minimum,
                     const std::function<void(const QString&)>& notice) {
    const TaxShape& shape = shapeOf(layout);
    Workbook workbook;
    Worksheet& sheet = workbook.sheet();
    sheet.write(1, 1, Value(session.values().vpbc_nomempresa.trimmed()));
    styleText(sheet, {1, 1}, 14, true, sheetBlue);
    sheet.write(1, 6, Value("Preparado por: " + session.vpbc_nomusuario));
    styleText(sheet, {1, 6}, 8, true);
    sheet.write(2, 1, Value(QString("Documento Tributario")));
    styleText(sheet, {2, 1}, 12, true);
    // The share of a supplier's or a block's rows written so far, as each is written.
    const auto written = [&notice, layout](size_t done, size_t count) {
        // Whole percents: 1 of 3 shows 33 and 2 of 3 shows 67. The count cannot be zero, because
        // this is called only from inside loops over those same rows. The taxed layout reports by
        // supplier alone.
        if (notice && layout != TaxLayout::Taxed)
            notice("Creando archivo adjunto..." + QString::number(qRound(100.0 * double(done) / double(count))) + " %");
    };
    // From here on this is the next row to write. Each step has to move it past what it wrote, or
    // the following one overwrites it.
    int at = 4;
    if (shape.oneSupplier) {
        // The heading is taken from the first row, so the rows must all be of one supplier.
        // Without rows it is left out, but the column headings and a zero total still follow.
        if (!rows.empty()) {
            sheet.write(4, 6, Value(supplierLine(rows[0])));
            sheet.write(5, 6, Value(idLine(rows[0])));
            styleText(sheet, {4, 6, 5, 6}, 12, true);
        }
        headings(sheet, 6, shape, false);
        at = 7;
        Decimal cost;
        for (qsizetype index = 0; index < rows.size(); ++index) {
            written(size_t(index + 1), size_t(rows.size()));
            at = documentRow(sheet, at, rows[index], shape);
            cost += shape.cost(rows[index]);
        }
        // Leaves one row blank: documents in rows 7 and 8 leave the position at 9, and the total
        // goes to row 10. It adds up the cost column, so it does not include tax.
        ++at;
        sheet.write(at, 5, Value(QString("TOTAL DE COMPRAS:")));
        amount(sheet, at, 6, cost);
        styleText(sheet, {at, 5, at, 6}, 12, true);
    } else {
        const int columns = int(shape.headings.size());
        // Documents, a blank row and their subtotals, filled grey over `filled` columns. Answers their total.
        const auto block = [&](const std::vector<const Row*>& documents, int filled, bool purchases) {
            // Starting at row 5 with three documents, the headings go to 5, the documents to 6
            // through 8, row 9 stays blank, the subtotals go to 10 and the position ends at 12. An
            // empty list gives headings and zero subtotals.
            headings(sheet, at++, shape, true);
            Decimal cost, discount, tax, total;
            size_t done = 0;
            for (const Row* row : documents) {
                written(++done, documents.size());
                at = documentRow(sheet, at, *row, shape);
                cost += shape.cost(*row);
                discount += row->number("nmontodesc");
                tax += row->number("nmontoimpu");
                total += shape.total(*row);
            }
            ++at;
            sheet.write(at, 1, Value(QString("Sub Totales:")));
            amount(sheet, at, 3, cost);
            amount(sheet, at, 4, discount);
            amount(sheet, at, 5, tax);
            // The total is added up in any case, because the caller prints it below. It shows
            // among the subtotals only in the minimum layout, where a supplier has two blocks and
            // the dark total covers both.
            if (purchases)
                amount(sheet, at, 6, total);
            styleText(sheet, {at, 1, at, std::max(filled, 5)}, 11, true);
            sheet.fill({at, 1, at, filled}, paletteColour(15));
            at += 2;
            return std::pair{total, tax};
        };
        const std::vector<std::vector<qsizetype>> suppliers = suppliersOf(rows);
        for (size_t number = 0; number < suppliers.size(); ++number) {
            const std::vector<qsizetype>& supplier = suppliers[number];
            const Row& first = rows[supplier.front()];
            if (notice)
                notice(layout == TaxLayout::Taxed
                           ? "Emitiendo Documento Tributario para proveedor " +
                                 QString::number(qRound(100.0 * double(number + 1) / double(suppliers.size()))) + " %"
                           : "Emitiendo Documento Tributario para " + first.text("ccompania").trimmed() + ".");
            // These point into the caller's table, which is not changed here and outlives them.
            std::vector<const Row*> documents;
            for (const qsizetype index : supplier)
                documents.push_back(&rows[index]);
            // Checked before anything of the supplier is written, so one that is left out leaves
            // neither a heading nor a gap.
            if (minimum) {
                Decimal bought;
                for (const Row* row : documents)
                    bought += purchase(*row);
                // Buying exactly the minimum is not enough: with a minimum of 1000, a supplier at
                // 1000 is left out and one at 1000.01 stays. For a supplier chosen alone nothing
                // would remain to show, so the run is refused instead of going on.
                if (bought <= minimum->amount) {
                    if (minimum->oneSupplier)
                        throw Refusal(Message(
                            "El monto total de las compras para el proveedor " + minimum->oneSupplier->trimmed() +
                                " es menor al monto parametrizado.\nFavor revisar los parámetros generales en el "
                                "mantenimiento de las cuentas por pagar.",
                            Icon::Information));
                    continue;
                }
            }
            sheet.write(at, 1, Value(supplierLine(first)));
            sheet.write(at, 6, Value(idLine(first)));
            styleText(sheet, {at, 1}, 12, true);
            styleText(sheet, {at, 6}, 12, true);
            ++at;
            if (layout == TaxLayout::WithMinimum) {
                Decimal total;
                // Documents with tax come first, then those whose tax is exactly zero. Both titles
                // and blocks are written even when one has no documents, and the two block totals
                // make up the supplier's.
                for (const auto& [title, taxed] :
                     {std::pair{"COMPRAS CON IMPUESTO", true}, {"COMPRAS SIN IMPUESTO", false}}) {
                    sheet.write(at, 1, Value(QString(title)));
                    styleText(sheet, {at, 1}, 12, true);
                    ++at;
                    std::vector<const Row*> part;
                    for (const Row* row : documents) {
                        const Decimal tax = row->number("nmontoimpu");
                        if (taxed ? tax > Decimal() : tax == Decimal())
                            part.push_back(row);
                    }
                    total += block(part, 6, true).first;
                }
                darkTotal(sheet, at, "TOTAL DE COMPRAS:", total);
                // The position is still on the total's row, so adding 3 leaves two blank rows
                // before the next supplier.
                at += 3;
            } else if (layout == TaxLayout::Taxed) {
                const auto [total, tax] = block(documents, columns, false);
                // Each total takes its row and then moves on, so the two stand together and the
                // next section starts right below them.
                darkTotal(sheet, at++, "TOTAL DE COMPRAS:", total);
                darkTotal(sheet, at++, "TOTAL DE IMPUESTOS:", tax);
            } else {
                const Decimal total = block(documents, 5, false).first;
                darkTotal(sheet, at, "TOTAL DE COMPRAS:", total);
                at += 2;
            }
        }
        if (layout == TaxLayout::Taxed) {
            ++at;
            // Adds up a column over the whole table, independently of the supplier sections and
            // their subtotals.
            const auto sum = [&](const QString& column) {
                Decimal all;
                for (const Row& row : rows)
                    all += row.number(column);
                return all;
            };
            // The first entry has no value because it is the summary's title; it is coloured like
            // the rest but its amount cell stays empty.
            const std::pair<QString, std::optional<Decimal>> lines[] = {
                {"Detalle de compras:", std::nullopt},
                {"Total Compras Gravadas:", sum("total_venta_gravada")},
                {"Total Compras Exentas:", sum("total_venta_exenta")},
                {"Total Impuestos:", sum("nmontoimpu")},
                {"Total Descuento:", sum("nmontodesc")}};
            for (const auto& [label, value] : lines) {
                sheet.write(at, 2, Value(label));
                if (value)
                    amount(sheet, at, 4, *value);
                styleText(sheet, {at, 1, at, 4}, 11, true, sheetWhite);
                sheet.fill({at, 1, at, 4}, paletteColour(51));
                ++at;
            }
        }
    }
    // Column 1 carries long lines such as the company name, which would stretch it if it were
    // fitted, so it gets a fixed width and the fitting starts at column 2.
    sheet.setWidth(1, 13.30);
    sheet.autoFit({1, 2, std::max(at, 3), layout == TaxLayout::Taxed ? 11 : 10});
    if (password)
        sheet.protection = *password;
    return workbook;
}

// taxDocument reads an absent password as no protection. A locked run without the setting is
// therefore refused here, as it would otherwise produce an open sheet.
std::optional<QString> taxDocumentPassword(const Session& session, bool locked) {
    if (!locked)
        return std::nullopt;
    const QString password = session.settings.text("supplier/sheet_password");
    refuseIf(password.isEmpty(),
             {"No se ha definido la contraseña para bloquear el archivo adjunto. Por favor defínala en la "
              "configuración de la instalación.",
              Icon::Stop});
    return password;
}

bool saveTaxDocument(Session& session, const Table& rows, bool locked, const QString& name,
                     const std::optional<QString>& oneSupplier) {
    const std::optional<QString> password = taxDocumentPassword(session, locked);
    // Any name other than the two special ones gives the layout of all suppliers.
    const TaxLayout layout = name == taxDocumentWithMinimum ? TaxLayout::WithMinimum
                             : name == taxDocumentTaxed     ? TaxLayout::Taxed
                                                            : TaxLayout::AllSuppliers;
    // Stays empty unless the layout is the one with a minimum and the parameters row holds "S";
    // when empty, no supplier is left out for its amount.
    std::optional<MinimumAmount> minimum;
    if (layout == TaxLayout::WithMinimum) {
        const Table parameters =
            session.db.orSay({"{error}", Icon::Warning}).query("select cconsidmto, nmontomini from cpparametr limit 1");
        if (!parameters.empty() && parameters[0].text("cconsidmto").trimmed() == "S")
            minimum = MinimumAmount{parameters[0].number("nmontomini"), oneSupplier};
    }
    session.user.notice(layout == TaxLayout::Taxed ? "Exportando el reporte a Excel Especial\nUn momento por favor..."
                                                   : "Exportando el reporte a Excel\nUn momento por favor...");
    Workbook workbook;
    // The progress notice is cleared on both ways out, since an exception would leave it standing.
    // The exception then goes on to the caller, and nothing has been saved at that point.
    try {
        workbook = taxDocument(session, rows, layout, password, minimum,
                               [&](const QString& text) { session.user.notice(text); });
    } catch (...) {
        session.user.notice({});
        throw;
    }
    session.user.notice({});
    // The name varies only with the work date, so another run on the same work date uses the same
    // path.
    const QString path =
        QDir(keptFolder(session).orDefault())
            .absoluteFilePath("Documento Tributario_" + session.workDate().toString("ddMMyyyy") + ".xlsx");
    workbook.save(path);
    session.user.tell({"Archivo Creado Satisfactoriamente\n" + QDir::toNativeSeparators(path), Icon::Information,
                       "Mensaje del Sistema"});
    return true;
}

namespace {

/// The sender of the tax documents: the server under SMTP, the user's name and address.
struct TaxSender {
    // Filled and read only under SMTP.
    QString server;
    QString name;
    QString address;
};

const Message notLoaded{"No se pudo cargar la información necesaria\npara el envío del correo", Icon::Stop,
                        "Error de carga"};

/// The sender's data; refuses, after the box that says what is missing, with "Error de carga".
TaxSender senderOf(Session& session, bool smtp) {
    // Always throws, so the code after each check can count on it: server[0] and user[0] are
    // reached only when there is a row.
    const auto fail = [&](const QString& text) {
        session.user.tell({text, Icon::Stop, "Mensaje del Sistema"});
        throw Refusal(notLoaded);
    };
    TaxSender sender;
    if (smtp) {
        Table server;
        try {
            server = session.db.query("select cdireccip from geparamgen limit 1");
        } catch (const std::exception&) {
            fail("Hubo problemas para recuperar la Dirección del Servidor de Correos.");
        }
        if (server.empty() || server[0].text("cdireccip").trimmed().isEmpty())
            fail("No se ha definido la Dirección del Servidor de Correos.");
        sender.server = server[0].text("cdireccip").trimmed();
    }
    Table user;
    try {
        user = session.db.query(Sql("select cnomusuari, cemailusua from geadminusu where ccodigousu = :user",
                                    {{"user", session.vpbc_codusuario}}));
    } catch (const std::exception&) {
        fail("Hubo problemas para recuperar la Dirección de Correos del Usuario.");
    }
    if (user.empty())
        fail("No se ha definido la Dirección de Correo del Usuario.\nPor favor vaya al Administrador y defina dicha "
             "dirección, gracias.");
    sender.name = user[0].text("cnomusuari").trimmed();
    sender.address = user[0].text("cemailusua").trimmed();
    if (sender.name.isEmpty())
        fail("No se ha definido el Nombre del Usuario\nPor favor vaya al Administrador y defina el Nombre del "
             "Usuario e Intente de nuevo.");
    if (sender.address.isEmpty())
        fail("No se ha definido la Dirección de Correo Electrónico del Usuario.\nPor favor vaya al Administrador y "
             "defina a Dirección de Correo Electrónico\ndel Usuario e Intente de nuevo.");
    return sender;
}

/// Sends one mail; false after its box.
bool sendTaxMail(Session& session, const TaxSender& sender, bool smtp, const Mail& mail) {
    const Message failed{"No se pudo enviar el Correo.", Icon::Stop, "Mensaje del Sistema"};
    if (smtp) {
        if (sendsmtpemail(session, sender.server, mail))
            return true;
        session.user.tell(failed);
        return false;
    }
    // The two ways report failure differently: the server call answers false, while this one
    // throws a refusal. Both end as a box and a false answer. A refusal without text gets the
    // general message, and other kinds of exception pass through.
    try {
        fun_envemails(session, mail);
        return true;
    } catch (const Refusal& refusal) {
        session.user.tell(refusal.message.text.isEmpty() ? failed : refusal.message);
        return false;
    }
}

} // namespace

// Once the password and the sender are settled, a supplier's refusal is noted and the loop goes
// on. Each supplier adds at most one entry to the unsent list, and the count in the closing box
// depends on that.
std::vector<UnsentTaxDocument> mailTaxDocuments(Session& session, const Table& rows, int protocol, bool locked) {
    const bool smtp = protocol == 2;
    const std::optional<QString> password = taxDocumentPassword(session, locked);
    const TaxSender sender = senderOf(session, smtp);
    std::vector<UnsentTaxDocument> unsent;
    const std::vector<std::vector<qsizetype>> suppliers = suppliersOf(rows);
    for (const std::vector<qsizetype>& supplier : suppliers) {
        const Row& first = rows[supplier.front()];
        const QString code = first.text("ccodprovee").trimmed();
        const QString name = first.text("ccompania").trimmed();
        session.user.notice("Emitiendo Documento Tributario para " + name + ".");
        const QString address =
            session.db.value(Sql("select cemail from cpprovedor where ccodprovee = :code", {{"code", code}}))
                .text()
                .trimmed();
        if (address.isEmpty()) {
            // The true marks a missing address, which the closing list words differently from a
            // failed mail.
            unsent.push_back({code, name, true});
            continue;
        }
        // The one-supplier layout does not group its rows and takes the heading from the first, so
        // it needs a table with this supplier's rows alone.
        Table own(rows.columns());
        for (const qsizetype index : supplier)
            own.append(rows[index]);
        // A supplier whose attachment cannot be written is listed with those whose mail failed, and the others are
        // still mailed.
        try {
            // The attachment lives in a folder of this run alone, gone once the mail is sent or has failed; its name is
            // the supplier's code made fit for a file.
            QTemporaryDir folder;
            const QString attachment = folder.filePath(safeFileName("DT_CXP_" + code) + ".xlsx");
            taxDocument(session, own, TaxLayout::OneSupplier, password, {}, [&session](const QString& text) {
                session.user.notice(text);
            }).save(attachment);
            // The mail holds only the path of the attachment, so the file must be saved by now and
            // the folder must still exist while sendTaxMail runs. The folder is removed when the
            // try block ends, after the call has returned.
            const Mail mail{.to = address,
                            .subject = "DOCUMENTO TRIBUTARIO",
                            .body = "DOCUMENTO TRIBUTARIO",
                            .attachments = {attachment},
                            .copies = {},
                            // The user's name is asked for, but the mail carries the address alone.
                            .from = sender.address.toLower(),
                            .fromName = {}};
            if (!sendTaxMail(session, sender, smtp, mail))
                unsent.push_back({code, name, false});
        } catch (const Refusal& refusal) {
            // A mail failure has already had its box from sendTaxMail; a refusal that arrives here
            // has not, so it is shown before the supplier is listed.
            session.user.tell(refusal.message);
            unsent.push_back({code, name, false});
        }
    }
    session.user.notice({});
    if (unsent.empty()) {
        session.user.tell({"Mensaje Enviado Satisfactoriamente.", Icon::Information, "Envío de Documento Tributario"});
        return unsent;
    }
    QStringList names;
    for (const UnsentTaxDocument& supplier : unsent)
        names += supplier.ccodprovee + " " + supplier.ccompania +
                 (supplier.noAddress ? " (sin dirección de correo)" : " (el envío falló)");
    // With 5 suppliers and 2 unsent this says 3 of 5. The names are joined on after both arg
    // calls, so a percent sign in a company name is not taken for a placeholder.
    session.user.tell({QString("Se enviaron %1 de %2 documentos tributarios.\nNo se enviaron a:\n")
                               .arg(suppliers.size() - unsent.size())
                               .arg(suppliers.size()) +
                           names.join("\n"),
                       Icon::Warning, "Envío de Documento Tributario"});
    return unsent;
}

} // namespace nivar
