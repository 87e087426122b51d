/*
 * Turns an invoice and its row-and-column format into the bytes of one dot-matrix page.
 * dotMatrixPage builds a Page, whose print checks the format and then walks its fields in the
 * order given, moving down to each field's row and across to its column. valueOf supplies the text
 * of a single field, while the notes and the product lines have writers of their own that may use
 * up several lines. All of them write to the same page_, whose current line npl decides whether a
 * later field can still be placed, so fields must come in row order.
 */
#include "printing/dot_matrix_page.h"

#include "base/picture.h"
#include "base/refusal.h"
#include "output/dot_matrix.h"
#include "output/raw_printer.h"

namespace nivar {
namespace {

constexpr const char* amountPicture = "999,999,999.99";
/// The longest page whose length one byte of the start command can carry.
constexpr int tallestPage = 252;

QString amount(const Decimal& number) {
    return pictured(number, amountPicture);
}

QString whole(const Decimal& number) {
    return number.rounded(0).toString(0);
}

bool flag(const Row& row, const QString& column) {
    return row.text(column).trimmed().toUpper() == "S";
}

/// Cuts the text, in the columns that it prints, in pieces and writes each on a new line at the field's column.
void writePieces(cdosprint& page, const QString& text, int width, int column) {
    // Controls are blanked before the cut so that each piece is measured as it prints. With a
    // width of 50, a text of 120 characters gives pieces of 50, 50 and 20; an empty text writes no
    // line.
    const QString printed = blankedControls(text);
    for (qsizetype start = 0; start < printed.size(); start += width)
        page.writeln(QString(column, ' ') + printed.mid(start, width));
}

class Page {
public:
    // Keeps the first payment whose form is 99 for the loan fields 19 to 22; later ones are
    // ignored, and without one credit_ stays empty.
    explicit Page(const DotMatrixInvoice& invoice) : invoice_(invoice), page_(invoice.now) {
        for (const Row& payment : invoice.payments) {
            if (payment.text("ccodformpa") == "99") {
                credit_ = payment;
                break;
            }
        }
    }

    QByteArray print() {
        const Row& format = invoice_.format.header;
        const int height = int(format.integer("ntotalines"));
        refuseIf(!defined(), {"No se han definido los parámetros para el formato de impresión", Icon::Stop});
        refuseIf(height > tallestPage,
                 {QString("El formato de impresión tiene %1 líneas; la impresora admite a lo sumo %2.")
                      .arg(height)
                      .arg(tallestPage),
                  Icon::Stop});
        page_.paperlenght = height;
        // The length sent is three lines more than the format's, so a height of 252 gives 255, the
        // largest value that fits in the byte. The height must therefore be checked before this
        // point.
        page_.startconfstring = QByteArray("\033C") + char(height + 3);
        page_.clear();
        int lastRow = -1;
        int runningColumn = 0;
        for (const Row& field : invoice_.format.fields) {
            const QString code = field.text("cparametro");
            const int row = int(field.integer("nrowparame"));
            const int column = int(field.integer("ncolparame"));
            // Fields 10 to 14 are columns of the product block and print with its anchor, 09. A
            // zero row or column leaves a field out, except that 09 still runs the block;
            // productBlock then drops 09's own column if its position is not set.
            if (isOneOf(code, {"10", "11", "12", "13", "14"}) || (code != "09" && (row == 0 || column == 0)))
                continue;
            if (invoice_.blankedFields && code == "05")
                continue;
            refuseIf(row > height, misplaced(field, QString("fuera de la página de %1 líneas").arg(height)));
            // The loop below ends only when the page stands exactly on the row, so a row already
            // passed must be refused here. Notes, products or the address can have used it up.
            refuseIf(page_.npl > row, misplaced(field, "en una línea que el texto anterior ya ocupó"));
            while (page_.npl != row) {
                page_.writeln();
                runningColumn = 0;
            }
            if (code == "09") {
                productBlock(field);
                lastRow = page_.npl;
                runningColumn = 0;
                continue;
            }
            if (code == "08") {
                notes(field);
                lastRow = row;
                continue;
            }
            // A value takes the columns that it prints.
            const QString value = blankedControls(valueOf(field));
            // Example: a value of 5 characters at column 10 leaves runningColumn at 15, so the
            // next field on that row at column 30 gets 15 blanks. On another row the gap is the
            // whole column.
            const int gap = row == lastRow ? std::abs(column - runningColumn) : column;
            page_.write(codes(field) + QString(gap, ' ') + value);
            runningColumn += gap + int(value.size());
            lastRow = row;
        }
        // The page is closed before its bytes are read, and the start command goes in front of
        // them so that the printer has the length first.
        page_.eject();
        return page_.startconfstring + page_.bytes();
    }

private:
    static bool isOneOf(const QString& code, std::initializer_list<const char*> codes) {
        return std::ranges::any_of(codes, [&](const char* one) { return code == one; });
    }

    bool defined() const {
        return std::ranges::any_of(invoice_.format.fields, [](const Row& field) {
            return field.integer("nrowparame") > 0 && field.integer("ncolparame") > 0;
        });
    }

    static Message misplaced(const Row& field, const QString& where) {
        return {QString("El campo \"%1\" del formato de impresión está en la fila %2, %3.")
                    .arg(field.text("cnombparam").trimmed())
                    .arg(field.integer("nrowparame"))
                    .arg(where),
                Icon::Stop};
    }

    // States both styles as on or off for each field, so that one field's bold or condensed print
    // does not run on into the next.
    static DotText codes(const Row& field) {
        return DotText::commands(QString(flag(field, "cusanegrit") ? "$BON$" : "$BOFF$") +
                                 (flag(field, "cusacompri") ? "$CON$" : "$COFF$"));
    }

    // Gives the text of a field placed by row and column. Field 23 is the exception: it writes its
    // lines itself and returns an empty text.
    QString valueOf(const Row& field) {
        const Row& header = invoice_.header;
        const QString code = field.text("cparametro");
        const QDate date = header.date("dfechacrea");
        // Tested first, so these fields give one blank even when saleFieldsOnly would leave 19 to
        // 21 empty.
        const bool blank = invoice_.blankedFields && isOneOf(code, {"07", "19", "20", "21"});
        if (blank)
            return " ";
        if (invoice_.saleFieldsOnly && code > "18")
            return {};
        const bool noCredit = !credit_ || invoice_.companyNames;
        // A payment on credit without an instalment amount is no loan: 19 to 21 print empty, but
        // 22 still shows its document.
        const bool noLoan = noCredit || credit_->optional("ncuotapres").isNull();
        if (code == "01")
            return date.isValid() ? date.toString("dd") : QString();
        if (code == "02")
            return date.isValid() ? date.toString("MM") : QString();
        if (code == "03")
            return date.isValid() ? QString::number(date.year()) : QString();
        if (code == "04")
            return header.text("cnumdocume").trimmed();
        if (code == "05")
            return header.text("cidasociad").trimmed();
        if (code == "06") {
            const QString name = header.text("cnombrecli").trimmed();
            const bool withCompany = invoice_.companyNames && !header.text("cidasociad").trimmed().isEmpty() &&
                                     invoice_.clientCompany.has_value();
            return withCompany ? "(" + invoice_.clientCompany->trimmed() + ") " + name : name;
        }
        if (code == "07")
            return invoice_.companyNames ? QString() : header.text("ccodvendor").trimmed();
        if (code == "15")
            return amount(header.number("nmontoneto"));
        if (code == "16")
            return amount(header.number("nmontodesc"));
        if (code == "17")
            return amount(header.number("nmontoimpu"));
        if (code == "18")
            return amount(header.number("nmontotota"));
        // The financed price is the number of instalments times their amount: 12 of 5,000 give
        // 60,000.00.
        if (code == "19")
            return noLoan
                       ? QString()
                       : "PRECIO FINANCIADO: " + pictured(credit_->number("nnumcuotas") * credit_->number("ncuotapres"),
                                                          "999,999,999,999.99");
        if (code == "20")
            return noLoan ? QString() : whole(credit_->number("nnumcuotas")) + " PAGOS";
        if (code == "21")
            return noLoan ? QString() : "CUOTA : " + amount(credit_->number("ncuotapres"));
        if (code == "22")
            return noCredit ? QString() : "NÚMERO DE OPERACIÓN : " + credit_->text("cdocumento").trimmed();
        if (code == "23") {
            const int width = flag(field, "cusacompri") ? 70 : 50;
            writePieces(page_, "(Dirección: " + invoice_.address.trimmed() + ")", width,
                        int(field.integer("ncolparame")));
            return {};
        }
        if (code == "24")
            return invoice_.telephone.trimmed();
        if (code == "25" && !invoice_.formCustomer.trimmed().isEmpty() && invoice_.ntasamorep) {
            return "La factura se rige por el Art. 460 del Codigo de Comercio por lo tanto,desde el vencimiento "
                   "devenga interes moratorio del " +
                   invoice_.ntasamorep->rounded(2).toString(2) + " % mensual";
        }
        return {};
    }

    QString productValue(const QString& code, const Row& line) const {
        if (code == "09")
            return whole(line.number("ncantidad"));
        if (code == "10") {
            const int longest = int(invoice_.format.header.integer("nlongprodu"));
            const QString description = blankedControls(line.text("cdescprodu").trimmed());
            return longest > 0 ? description.left(longest) : description;
        }
        if (code == "11")
            return line.text("cnumproduc").trimmed();
        if (code == "12")
            return line.text("cnombcorto").trimmed();
        if (code == "13")
            return amount(line.number("npreciouni"));
        if (code == "14")
            return amount(line.number("npreciotot") - line.number("nmtoimpues"));
        return {};
    }

    /// The note's pieces, each on a line of its own after the field's row, in the field's own print. Nothing follows
    /// the last piece: the note has no text of its own on the field's row to be placed after a gap.
    void notes(const Row& field) {
        page_.write(codes(field));
        const int width = flag(field, "cusacompri") ? 104 : 64;
        writePieces(page_, invoice_.header.text("cnotadocum").trimmed(), width, int(field.integer("ncolparame")));
    }

    // Prints the invoice lines as a table, with the anchor's print for all columns. A column's row
    // only has to be above zero; its value goes on the invoice line's own line whatever that row
    // is.
    void productBlock(const Row& anchor) {
        page_.write(codes(anchor));
        const Table columns = invoice_.format.fields.filtered([](const Row& field) {
            const QString code = field.text("cparametro");
            return code >= "09" && code <= "14" && field.integer("nrowparame") > 0 && field.integer("ncolparame") > 0;
        });
        // Lines beyond this number are left off the page; zero prints none.
        const qint64 most = invoice_.format.header.integer("ndetalines");
        qint64 printed = 0;
        for (const Row& line : invoice_.lines) {
            if (printed >= most)
                break;
            QString text;
            for (const Row& column : columns) {
                const int at = int(column.integer("ncolparame"));
                // Blanks fill up to the column: after 5 characters, a column at 10 gets 5. A text
                // already past the column gets no blanks and the value follows it directly, so the
                // format should list its columns from left to right.
                text += QString(std::max(0, at - int(text.size())), ' ') +
                        blankedControls(productValue(column.text("cparametro"), line));
            }
            page_.writeln(text);
            ++printed;
        }
    }

    const DotMatrixInvoice& invoice_;
    cdosprint page_;
    std::optional<Row> credit_;
};

} // namespace

QByteArray dotMatrixPage(const DotMatrixInvoice& invoice) {
    return Page(invoice).print();
}

} // namespace nivar
