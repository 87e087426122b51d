/*
 * Signs an administrator on to a register with no person or device present, and fills invoice
 * drafts for it. The constructor builds the session, gives it devices that do nothing or refuse,
 * loads the company, and only then claims the register and loads its sales settings. The two free
 * functions work on a draft that the caller owns: one reads a product through the cashier's
 * session and appends a priced line, the other appends a payment measured against the draft's
 * current totals. Neither writes to the database.
 */
#include "day/cashier.h"

#include "core/session_core.h"
#include "output/devices.h"
#include "sales/line_amounts.h"

namespace nivar {
namespace {

Settings settingsWith(const QString& regdb) {
    Settings settings;
    settings.set("database/regdb", regdb);
    return settings;
}

/// The workstation's printer is switched off and no one reads the screen: what a rule prints or shows goes nowhere,
/// and a rule that must print is told so.
class SwitchedOff : public Spooler, public MailTransport, public Viewer, public OutputDialogs {
    QStringList printers() override { return {}; }
    QString defaultPrinter() override { return {}; }
    std::unique_ptr<RawJob> openRaw(const QString&) override { return nullptr; }
    QString print(const Document&, const PrinterChoice&, const Progress&) override {
        throw Refusal("La impresora está apagada.");
    }
    void savePdf(const Document&, const QString&, const Progress&) override {}
    void sendBySmtp(const SmtpServer&, const Mail&) override { throw Refusal("No hay correo."); }
    void sendByProgram(const Mail&) override { throw Refusal("No hay correo."); }
    QString show(const Workbook&, const QString&) override { return {}; }
    bool open(const QString&) override { return false; }
    void offerReport(const Layout&, Report, ReportOutput) override {}
    std::optional<PrinterChoice> choosePrinter(const QString&, bool) override { return {}; }
    void composeMail(const MailDraft&) override {}
    QString chooseSavePath(const QString&, const QString&, const QString&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
};

// One object plays all four roles, and the shared pointers keep it alive as long as any of them is
// held.
std::shared_ptr<Devices> switchedOff() {
    const auto off = std::make_shared<SwitchedOff>();
    return std::make_shared<Devices>(Devices{.spooler = off, .mail = off, .viewer = off, .dialogs = off});
}

} // namespace

// `user_` is declared before `session_`, so it exists when the session receives it. The register
// must be among those offered before it is claimed, so a refused code throws with no claim made. A
// company without the ADMIN user makes `value()` throw.
Cashier::Cashier(const DataSource& source, const QString& regdb, const QString& ccodigocaj)
    : code_(ccodigocaj), session_(settingsWith(regdb), source, user_) {
    session_.devices = switchedOff();
    session_.loadCompany();
    const Row admin = session_.db.find("geadminusu", {{"ccodigousu", "ADMIN"}}).value();
    session_.vpbc_codusuario = "ADMIN";
    session_.vpbc_nomusuario = admin.text("cnomusuari");
    session_.administrador = true;
    const OfferedRegisters offered = cargar_cajas(session_);
    refuseIf(std::ranges::none_of(offered, [&](const OfferedRegister& r) { return r.code == code_; }),
             "La caja " + code_ + " no se ofrece al cajero.");
    claim_.emplace(session_, code_);
    till_ = loadSalesRegister(session_, code_);
}

// An unknown product is refused before the draft is touched.
void addLine(Cashier& cashier, InvoiceDraft& draft, const QString& cnumproduc, Decimal quantity) {
    const std::optional<Row> row = cashier.session().db.find("inproducto", {{"cnumproduc", cnumproduc}});
    refuseIf(!row, "El producto " + cnumproduc + " no existe.");
    const LineAmounts amounts = total_linea(
        {.quantity = quantity, .price = row->number("nprecioven"), .taxPercent = row->number("nimpuestos")}, {});
    // The product's `nprecioven` is the price charged, while its `npreciouni` goes into the line
    // as cost; the line's own `npreciouni` holds the charged price.
    draft.lines.push_back({.cnumproduc = cnumproduc,
                           .cdescprodu = row->text("cnomproduc"),
                           .cunimedida = row->text("cunimedida"),
                           .ncantidad = quantity,
                           .npreciouni = amounts.price,
                           .ndescuento = amounts.discountPercent,
                           .nmontodesc = amounts.discount,
                           .nmtoimpues = amounts.tax,
                           .npreciotot = amounts.total,
                           .nmontocost = row->number("npreciouni"),
                           .ccodbodega = "0001",
                           .cmaneexist = row->yes("cmaneexist")});
}

// The reference points into the draft's payments, so use it before adding another.
PaymentLine& addPayment(Cashier& cashier, InvoiceDraft& draft, const QString& form, std::optional<Decimal> received) {
    const InvoiceTotals totals = draft.calcular_totales();
    const Decimal due = totals.nmontotota - totals.nmontopaga;
    PaymentLine line{.ccodformpa = form,
                     .cdetformpa = "Forma " + form,
                     .ccodigocaj = cashier.code(),
                     .ccodmoneda = draft.header.ccodmoneda};
    // With 10000 due, 12000 received applies 10000, and 4000 received applies 4000.
    line.nmontoreci = received.value_or(due);
    line.nmontoapli = std::min(line.nmontoreci, due);
    draft.payments.push_back(line);
    return draft.payments.back();
}

} // namespace nivar
