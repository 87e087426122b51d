// nivar-sample-bills: the sample company's few days of restaurant bills, written by the restaurant's bill builder, and
// the shop's sale charged to a supplier, written by the invoice's posting.
//
//   nivar-sample-bills --database NAME [--void yes] [--dsn rt80] [--user rt80]
//
// The bills are written at the restaurant's register (0090) only; it refuses a company that has restaurant bills
// already. With "--void yes" it voids one of them too, which takes the shop's void counters, and writes the shop's
// sale, which takes its first invoice number: the running program's company has both, the tests' company, whose tests
// count the shop's entries, invoices and voids from one, has neither.
#include "base/dates.h"
#include "core/session_core.h"
#include "restaurant/bill_builder.h"
#include "restaurant/restaurant_void.h"
#include "sales/posting/post_invoice.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

using namespace nivar;

namespace {

/// No one answers: every question gets its preselected answer, every prompt its proposal.
class NoOne : public UserInterface {
public:
    void tell(const Message& message) override { std::fputs((message.text + '\n').toUtf8().constData(), stderr); }
    Answer ask(const Question& question) override { return question.preselected; }
    std::optional<QString> input(const Prompt& prompt) override { return prompt.proposal; }
    void notice(const QString&) override {}
    void copyToClipboard(const QString&) override {}
    void endProgram() override {}
};

const QString restaurant = "0090";
const QString warehouse = "0002";
const QString associate = "1010";

/// A bill of that day at lunch time. The payment given without an amount takes what the others leave; without
/// payments the bill is paid in cash, exactly.
WrittenBill bill(Session& session, int daysAgo, RestaurantBill bill) {
    session.vpbdfechahoy = QDateTime(QDate::currentDate().addDays(-daysAgo), QTime(12, 30));
    bill.ccodigocaj = restaurant;
    bill.ccodbodega = warehouse;
    Decimal paid;
    for (const BillPayment& payment : bill.payments)
        paid += payment.nmontoapli;
    for (BillPayment& payment : bill.payments) {
        if (payment.nmontoapli.isZero()) {
            payment.nmontoapli = restaurantBillDue(session, bill) - paid;
            payment.nmontoreci = payment.nmontoapli;
        }
    }
    const WrittenBill written = writeRestaurantBill(session, bill);
    std::printf("bill %lld at register %s\n", written.nnumdocume, restaurant.toUtf8().constData());
    return written;
}

BillPayment cashWithChange(Session& session, const RestaurantBill& lunch, Decimal note) {
    RestaurantBill priced = lunch;
    priced.ccodigocaj = restaurant;
    priced.ccodbodega = warehouse;
    const Decimal due = restaurantBillDue(session, priced);
    Decimal received = note;
    while (received < due)
        received += note;
    return {.nmontoreci = received, .nmontoapli = due};
}

/// Yesterday's sale of one right at the shop's main register, charged to supplier 0001, who issues the customer's bus
/// ticket against it: the invoice from which a ticket authorisation is made.
void writeSupplierSale(Session& session) {
    session.vpbdfechahoy = QDateTime(QDate::currentDate().addDays(-1), QTime(10, 15));
    const QString product = "007441000000001";
    const Row row = session.db.find("inproducto", {{"cnumproduc", product}}).value();
    const Decimal quantity = 1;
    const Decimal total = (quantity * row.number("nprecioven")).rounded(2);
    const QString supplier =
        session.db.value("select ccompania from cpprovedor where ccodprovee = '0001'").text().trimmed();
    const SalesRegister till = loadSalesRegister(session, "0001");
    InvoiceDraft draft{.header = {.ccodmoneda = "001", .ccodtipcli = "0001", .ccodbodega = "0001"},
                       .customer = {.cnombrecli = "CLIENTE DE CONTADO"}};
    draft.lines.push_back({.cnumproduc = product,
                           .cdescprodu = row.text("cnomproduc"),
                           .cunimedida = row.text("cunimedida"),
                           .ncantidad = quantity,
                           .npreciouni = row.number("nprecioven"),
                           .npreciotot = total,
                           .nmontocost = row.number("npreciouni"),
                           .ccodbodega = "0001",
                           .cmaneexist = row.yes("cmaneexist")});
    draft.payments.push_back({.ccodformpa = "05",
                              .cdetformpa = "Cargo a proveedor",
                              .ccodigocaj = till.ccodigocaj,
                              .ccodmoneda = "001",
                              .nmontoreci = total,
                              .nmontoapli = total,
                              .ccodigolin = "0001",
                              .cdetalleli = supplier});
    const PostedInvoice posted = salvar(session, till, draft);
    std::printf("invoice %s charged to supplier 0001\n", posted.cnumdocume.toUtf8().constData());
}

int writeBills(Session& session, bool voidOne) {
    if (session.db.exists("select 1 from fafactsoda union all select 1 from fahfacsoda", {})) {
        std::fputs("The company has restaurant bills already.\n", stderr);
        return 1;
    }
    const RestaurantBill lunch{.cnombrecli = "CLIENTE DE CONTADO", .nidmenu = 1, .items = {{"PL01", 2}, {"BE01", 2}}};
    RestaurantBill withChange = lunch;
    withChange.payments = {cashWithChange(session, lunch, 10000)};
    bill(session, 2, withChange);

    RestaurantBill card{.cnombrecli = "CLIENTE DE CONTADO", .nidmenu = 1, .items = {{"PL01", 1}, {"AGUA", 2}}};
    card.payments = {{.ccodformpa = "03", .cdocumento = "778812", .ccodibanca = "0001", .ccodtarjet = "0001"}};
    const WrittenBill voided = bill(session, 2, card);

    const QString name =
        session.db.value("select cnombrecom from asmaestras where cidasociad = :a", {{"a", associate}}).text();
    RestaurantBill deduction{.cidasociad = associate,
                             .cnombrecli = name,
                             .ctipoclien = "1",
                             .nidmenu = 1,
                             .items = {{"PL01", 1}, {"BE01", 1}},
                             .payments = {{.ccodformpa = "98", .cdocumento = "0004", .ccodigolin = "0002001"}}};
    bill(session, 1, deduction);

    RestaurantBill credit = deduction;
    credit.items = {{"PL01", 2}};
    credit.payments = {{.ccodformpa = "99", .cdocumento = "REST000001"}};
    bill(session, 1, credit);

    RestaurantBill mixed = deduction;
    mixed.items = {{"PL01", 1}, {"AGUA", 1}};
    mixed.payments = {{.ccodformpa = "01", .nmontoreci = 5000, .nmontoapli = 2000},
                      {.ccodformpa = "98", .cdocumento = "0004", .ccodigolin = "0002001"}};
    bill(session, 0, mixed);

    bill(session, 0, lunch);
    if (!voidOne)
        return 0;

    // The card's customer came back for another table: the waiter voided the bill today.
    session.vpbdfechahoy = QDateTime(QDate::currentDate(), QTime(13, 15));
    const std::optional<InvoiceToVoid> toVoid =
        loadRestaurantBill(session, {.ccodigocaj = restaurant, .nnumdocume = voided.nnumdocume});
    if (!toVoid)
        throw std::runtime_error("The card's bill was not found.");
    voidRestaurantBill(session, readRestaurantVoidSettings(session), *toVoid, {.ccodigocaj = restaurant});
    std::printf("bill %lld voided\n", voided.nnumdocume);

    const Row admin = session.db.find("geadminusu", {{"ccodigousu", "ADMIN"}}).value();
    session.vpbc_codusuario = "ADMIN";
    session.vpbc_nomusuario = admin.text("cnomusuari");
    writeSupplierSale(session);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    nivar::readTimeZoneOnce();
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    QMap<QString, QString> option;
    for (qsizetype i = 1; i + 1 < arguments.size(); i += 2)
        option[arguments[i].mid(2)] = arguments[i + 1];
    if (option.value("database").isEmpty()) {
        std::fputs("usage: nivar-sample-bills --database NAME [--void yes] [--dsn rt80] [--user rt80]\n", stderr);
        return 2;
    }
    try {
        const QTemporaryDir scratch;
        Settings settings;
        settings.set("database/regdb", writeRegdb(scratch.path()));
        NoOne user;
        Session session(settings,
                        {.dsn = option.value("dsn", "rt80"),
                         .userdsn = option.value("user", "rt80"),
                         .database = option.value("database")},
                        user);
        session.loadCompany();
        const Row waiter = session.db.find("geadminusu", {{"ccodigousu", "MESERO"}}).value();
        session.vpbc_codusuario = "MESERO";
        session.vpbc_nomusuario = waiter.text("cnomusuari");
        return writeBills(session, option.value("void") == u"yes");
    } catch (const Refusal& refusal) {
        std::fprintf(stderr, "%s\n", refusal.message.text.toUtf8().constData());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
    }
    return 1;
}
