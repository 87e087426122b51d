#include "app/all_forms.h"
#include "forms/maintenance_form.h"
#include "purchasing/documents/purchase_documents.h"
#include "purchasing/order_documents.h"
#include "sales/entry/sale_participants.h"
#include "sales/ui/invoice_form.h"
#include "support/form_scenario.h"
#include "support/form_sweep.h"
#include "support/sample_sale.h"
#include "typed_purchase_document.h"

#include <QAbstractButton>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>

#include <set>

namespace nivar {
namespace {

enum class Writes {
    /// The maintenance bar: a change begun with the right is saved without it, then the row's delete is tried.
    Bar,
    /// A form of its own: `begin` with the right, then each of `attempts` without it: keys, or a button's name.
    Own,
    /// Its writes are postings that take the form's right as a value, refused in the posting tables of the modules
    /// (`docs/postings.md`), or it reads its rights at the write by its own rows, as its module's test shows.
    Elsewhere,
    /// Writes nothing; the scene lets it open.
    Nothing,
};

struct Writer {
    QString form;
    Writes how = Writes::Bar;
    /// What the scene needs first.
    std::function<void()> given = {};
    QString begin = {};
    QStringList attempts = {};
};

/// Every registered form that saves, changes or deletes, opened with its right; the right is taken while it stands
/// open: the menu's, the rows of `gederechos` and the groups, and the administrator's flag.
class FormWrites : public FormScenario {
protected:
    FormWrites() {
        addAllForms(workspace);
        session.menuGrants = [this](Session&, const QString&) { return menuRight_; };
        user.standingAnswer = Answer::Yes;
    }

    /// The user's rows of rights, taken and given back; a message waits for the end of a transaction, so the scene
    /// keeps none open.
    const std::vector<std::pair<QString, QString>> rows_{
        {"gederefact", "ccodigousu"}, {"gederechos", "cidusuario"}, {"geuserxgro", "ccodigousu"}};

    void keepTheRights() {
        for (const auto& [table, user] : rows_)
            given("create temporary table kept_" + table + " as select * from " + table + " where " + user +
                  " = 'ADMIN'");
    }

    void takeTheRights() {
        menuRight_ = false;
        for (const auto& [table, user] : rows_)
            given("delete from " + table + " where " + user + " = 'ADMIN'");
        given("update geadminusu set ctipusario = 'U' where ccodigousu = 'ADMIN'");
    }

    void giveThemBack() {
        menuRight_ = true;
        for (const auto& [table, user] : rows_) {
            given("delete from " + table + " where " + user + " = 'ADMIN'");
            given("insert into " + table + " select * from kept_" + table);
        }
        given("update geadminusu set ctipusario = 'A' where ccodigousu = 'ADMIN'");
    }

    /// The forms that are not driven by their bar; a maintenance form is driven by its bar unless it is listed, and
    /// any other form that writes must be listed.
    std::vector<Writer> table();

    bool menuRight_ = true;
};

std::vector<Writer> FormWrites::table() {
    return {
        // The selling forms, the cash movements and deposits, the documents with lines: their postings.
        {"fafpfactur", Writes::Elsewhere},
        {"fafpfacrap", Writes::Elsewhere},
        {"fpfpfactur", Writes::Elsewhere},
        {"fpfpanufac", Writes::Elsewhere},
        {"fafpmovcaj", Writes::Elsewhere},
        {"fpfpmovcaj", Writes::Elsewhere},
        {"fafpdepodo", Writes::Elsewhere},
        {"fpfpdepodo", Writes::Elsewhere},
        {"fafpdepsod", Writes::Elsewhere},
        {"fafpautori", Writes::Elsewhere},
        {"fafppedido", Writes::Elsewhere},
        {"fafpreceta", Writes::Elsewhere},
        {"cpfpsolici", Writes::Elsewhere},
        {"cpfpordene", Writes::Elsewhere},
        {"cpfpsolcon", Writes::Elsewhere},
        {"cpfpdocume", Writes::Elsewhere},
        {"cpfpconsig", Writes::Elsewhere},
        {"infpmovinv", Writes::Elsewhere},
        {"infprequis", Writes::Elsewhere},
        {"infpinvent", Writes::Elsewhere},
        {"infpinterb", Writes::Elsewhere},
        // The menu's own forms read the administrator's flag at the write.
        {"faderechos", Writes::Elsewhere},
        {"fashortcut", Writes::Elsewhere},
        // The credit's bands.
        {"fafpmontos", Writes::Own, {}, "{Ins}", {"{F2}"}},
        {"fafptabcap", Writes::Own, {}, "{Ins}", {"{F2}"}},
        // The register's lists, one driver for all.
        {"fafpbodxca", Writes::Own, {}, "{F4}", {"{F2}"}},
        {"fafpcxccaj", Writes::Own, {}, "{F4}", {"{F2}"}},
        {"fafpderanu", Writes::Own, {}, "{F4}", {"{F2}"}},
        {"fafplincaj", Writes::Own, {}, "{F4}", {"{F2}"}},
        {"fafppagxca", Writes::Own, {}, "{F4}", {"{F2}"}},
        {"fafprodcaj", Writes::Own, {}, "{F4}", {"{F2}"}},
        {"fpfplincaj", Writes::Own, {}, "{F4}", {"{F2}"}},
        {"fpfppagxca", Writes::Own, {}, "{F4}", {"{F2}"}},
        {"fafpimprim", Writes::Own, {}, "{F4}", {"{F2}", "{Esc}{Del}"}},
        {"fafptexpro", Writes::Own, {}, "{F4}", {"{F2}"}},
        {"fafpdescaj", Writes::Own, {}, "", {"{F2}"}},
        {"fafpcodven", Writes::Own, {}, "", {"{F2}", "cmdborrar"}},
        // Its rows are the system's: none of them is ever deleted.
        {"fafpformpa", Writes::Own, {}, "{F4}", {"{F2}"}},
        // A new sheet, saved by the same key; its change and delete are in the inventory's table of rights.
        {"infpfisico", Writes::Own, {}, "{F5}", {"{F5}"}},
        {"fafplabord", Writes::Bar,
         [this] {
             given("insert into faordenlab (ccodiorden, cidasociad, dfechacrea) values ('0000000003', '1001', "
                   "'2026-12-30')");
         }},
        {"fareimpues", Writes::Nothing,
         [this] {
             given("insert into cpdetadocu (cllavedocu, cllavedeta, npreciouni, ncantidad, nmtoimpues) values ('FA1', "
                   "'FA1-1', 100, 1, 13)");
         }},
    };
}

/// Whether the form offers to add, change or delete: on its bar, or by a button of the older forms' names. A write that
/// no such button names is found by the sweep below, by what pressing each button writes.
bool offersWrites(const Form& form) {
    static const QStringList writes{"Nuevo", "Modificar", "Borrar", "Eliminar", "Guardar", "Salvar"};
    const auto named = [&](const QString& name) {
        return std::ranges::any_of(
            writes, [&](const QString& word) { return name.startsWith("cmd" + word, Qt::CaseInsensitive); });
    };
    return std::ranges::any_of(form.findChildren<QAbstractButton*>(), [&](const QAbstractButton* button) {
        const QString caption = button->text().remove('&').trimmed();
        const bool onBar = button->parentWidget()->objectName() == "barra" &&
                           std::ranges::any_of(writes, [&](const QString& word) { return caption.startsWith(word); });
        return button->isVisibleTo(&form) && (onBar || named(button->objectName()));
    });
}

TEST_F(FormWrites, EveryWriteOfARegisteredFormIsRefusedOnceItsRightIsTakenWhileTheFormStandsOpen) {
    const std::vector<Writer> writers = table();
    const auto classed = [&](const QString& name) { return std::ranges::find(writers, name, &Writer::form); };
    QStringList driven;
    keepTheRights();
    for (const FormEntry& entry : workspace.forms()) {
        SCOPED_TRACE(entry.name.toStdString());
        const auto writer = classed(entry.name);
        if (writer != writers.end() && writer->how == Writes::Elsewhere)
            continue;
        giveThemBack();
        if (writer != writers.end() && writer->given)
            writer->given();
        Form* opened = nullptr;
        try {
            opened = &open(entry.name);
        } catch (const std::exception& failure) {
            ADD_FAILURE() << failure.what();
            continue;
        }
        Form& form = *opened;
        user.told();
        auto* maintenance = dynamic_cast<MaintenanceForm*>(&form);
        if ((!maintenance && !offersWrites(form)) || (writer != writers.end() && writer->how == Writes::Nothing)) {
            form.done(QDialog::Rejected);
            continue;
        }
        if (writer == writers.end() && !maintenance) {
            ADD_FAILURE() << "it writes and is not classed";
            form.done(QDialog::Rejected);
            continue;
        }
        const Writes how = writer == writers.end() ? Writes::Bar : writer->how;
        const QString begin = how == Writes::Bar ? "{F4}" : writer->begin;
        const auto* remove = form.findChild<QToolButton*>("cmdBorrar");
        const bool deletes = remove && remove->isVisibleTo(&form);
        const QStringList attempts = how == Writes::Own ? writer->attempts
                                     : deletes          ? QStringList{"{F2}", "{Esc}{Del}"}
                                                        : QStringList{"{F2}"};
        if (!begin.isEmpty()) {
            type(begin);
            EXPECT_NE(form.mode(), Mode::Browse) << "the edit begins";
        }
        EXPECT_THAT(user.told(), IsEmpty()) << "begun with the right";
        driven << entry.name;
        takeTheRights();
        const Table before = businessDigest(db);
        for (const QString& attempt : attempts) {
            SCOPED_TRACE(attempt.toStdString());
            try {
                if (attempt.startsWith("cmd"))
                    click(attempt);
                else
                    type(attempt);
            } catch (const std::exception& failure) {
                ADD_FAILURE() << failure.what();
            }
            EXPECT_THAT(user.told(), Contains(Mentions("derecho")));
        }
        EXPECT_THAT(changedTables(before, businessDigest(db)), IsEmpty());
        form.setMode(Mode::Browse);
        form.done(QDialog::Rejected);
    }
    for (const Writer& writer : writers) {
        EXPECT_TRUE(
            std::ranges::any_of(workspace.forms(), [&](const FormEntry& entry) { return entry.name == writer.form; }))
            << writer.form.toStdString() << " is classed and not registered";
        if (writer.how == Writes::Bar || writer.how == Writes::Own) {
            EXPECT_TRUE(driven.contains(writer.form)) << writer.form.toStdString() << " is classed and not driven";
        }
    }
    // The forms of the open issue among them.
    EXPECT_THAT(driven, testing::IsSupersetOf({"fpfpparame", "fafpparame", "fafpimprim", "fafpbodxca", "infpfisico"}));
}

enum class Opens {
    /// Its writes are tried once the right is taken while it stands open: `begin` with the right, then `attempts`.
    Driven,
    /// Writes nothing, for the reason given.
    Nothing,
    /// What it chooses is written by a write that reads its right and is refused in the table that `why` names.
    Elsewhere,
};

struct DialogClass {
    /// The form that opens it; empty for any form.
    QString form;
    QString dialog;
    Opens how;
    QString begin = {};
    QStringList attempts = {};
    QString why = {};
};

/// A state of a form that neither its opening nor its edit brings, where buttons of its own show or are enabled: what
/// the scene needs first, and what the user does to bring the state, with the rights. The form is brought there afresh
/// for each of its buttons and keys.
struct Reached {
    QString form;
    QString state;
    /// Buttons that may be pressed only there, which must be, so that a state not reached fails.
    QStringList shows;
    std::function<void()> given;
    QString keys;
    /// The installation that the state needs, for as long as the form stands open.
    QString installation = {};
    /// What the user does after the keys, where fields are filled by their names.
    std::function<void(Form&)> then = {};
};

/// A button that the sweep cannot press in the states it brings the form to, and why no dialog of it is left out.
struct Unpressed {
    QString form;
    QString button;
    QString why;
};

/// A table that a form writes with every right taken, by a write that reads no right on purpose, and why.
struct Unguarded {
    QString form;
    QStringList tables;
    QString why;
};

TEST_F(FormWrites, EveryDialogThatARegisteredFormOpensByAButtonOrAKeyIsDrivenOrClassed) {
    const std::vector<DialogClass> dialogs{
        {"", "busquedas", Opens::Nothing, {}, {}, "the framework's search: it only chooses a row"},
        {"infpproduc", "frmgetfile", Opens::Nothing, {}, {}, "chooses a file's path for a field of the form"},
        {"infpfisico",
         "QFileDialog",
         Opens::Elsewhere,
         {},
         {},
         "chooses the file of the count's import, which reads the right to modify as it writes (the inventory's "
         "table of rights)"},
        {"fafpreceta", "QFileDialog", Opens::Nothing, {}, {}, "chooses the recipe's picture, which its save writes"},
        {"fafpfactur",
         "fafppagos",
         Opens::Elsewhere,
         {},
         {},
         "takes the sale's payments, which the invoice's posting writes with the register's right to process"},
        {"fafpfactur", "frmdesgmoneda", Opens::Nothing, {}, {}, "counts the cash in the drawer and answers its total"},
        {"cpfpdocume", "cpfpdetado", Opens::Driven, "{F4}", {"{F2}", "{Esc}{Del}"}},
        {"cpfpdocume", "cpfpcargos", Opens::Driven, "{F4}", {"{F2}", "{Esc}{Del}"}},
        {"cpfpdocume", "cpfpfacpro", Opens::Driven, "{F4}", {"{F2}", "{Esc}{Del}"}},
        {"cpfpdocume",
         "cpfpcarord",
         Opens::Elsewhere,
         {},
         {},
         "assigns orders to the document, a write that takes the document's right to modify (the table of postings' "
         "rights)"},
        {"cpfpdocume",
         "cpfpropago",
         Opens::Elsewhere,
         {},
         {},
         "the document's payment plan, saved with the document's right to modify (the table of postings' rights)"},
        {"infpbodega", "fafpboxusu", Opens::Driven, {}, {"{Space}", "{Down}{Space}"}},
        {"fafpcajas", "fafpcjrxca", Opens::Driven, "{F4}", {"{F2}"}},
        {"infpproduc", "infputicli", Opens::Driven, "{F4}", {"{F2}", "{Esc}{Del}"}},
        {"fafpfactur", "fafpfavend", Opens::Driven, "{Enter}", {"cmdAdicionaTodos", "cmdQuitaTodos"}},
    };
    // A purchase document of the kind, pending, with one line of the first sample product.
    std::set<const DocumentKind*> made;
    const auto withALine = [this, &made](const DocumentKind& kind, Values header) {
        if (!made.insert(&kind).second)
            return;
        header.emplace_back("dfechasoli", QDateTime(sampleDay(), {}));
        saveLine(session, kind, createDocument(session, kind, header),
                 {.cnumproduc = "007441000000001",
                  .cdescprodu = "Arroz",
                  .cunimedida = "0001",
                  .ncantidad = 1,
                  .npreciouni = 10,
                  .npreciotot = 10});
    };
    // A new requisition of one unit of the first sample product, its line typed.
    const auto requisitionLine = [this](Form& form) {
        type("{Ins}");
        form["cnomretira"].enter("Retira");
        type("{F6}");
        form["ccodbodega"].enter("0001");
        form["cnumproduc"].enter("7441000000001");
        form["ncantidad"].enter(1);
        type("{F6}");
    };
    // The states where buttons show that the opening does not show.
    const std::vector<Reached> reached{
        {"fafpfactur",
         "a sale open, whose participants are recorded as it stands, one who sells no longer among them",
         {"cmd_partvent"},
         [this] {
             withQuirk("recordsParticipants");
             inDialog("fafplogcaj", "{Enter}");
         },
         "{F5}1001{Enter}{F6}7441000000009{Enter}",
         {},
         [this](Form& form) {
             addParticipant(session, dynamic_cast<InvoiceForm&>(form).entry().draft().header, "ANTERIOR", {});
         }},
        {"infpfisico", "a new sheet saved, to be imported into", {"btnImportar"}, {}, "{F5}{F5}"},
        {"fafpfactur", "the register signed on", {"cmdNuevo"}, [this] { inDialog("fafplogcaj", "{Enter}"); }, ""},
        {"cpfpordene",
         "an order with a line, shown",
         {"cmdHisto"},
         [=] {
             withALine(orderKind(), {{"ccodprovee", "0001"}, {"ccodmoneda", "001"}});
         },
         ""},
        {"cpfpsolici", "a request with a line, shown", {"cmdBorrar"}, [=] { withALine(requestKind(), {}); }, ""},
        {"cpfpsolcon",
         "a consignment request with a line, shown",
         {"cmdBorrar"},
         [=] {
             withALine(consignmentRequestKind(), {{"ccodprovee", "0001"}, {"ccodbodega", "0001"}});
         },
         ""},
        {"cpfpdocume",
         "a supplier's invoice typed",
         {"cmdDetalle", "cmdCargos", "cmdFacturas", "cmdOrdenes", "cmdPlan"},
         {},
         "",
         {},
         [this](Form& form) {
             if (db.exists("select 1 " + typedPurchaseDocuments))
                 return;
             type("{Ins}");
             form["cnumdocume"].enter("5001");
             form["ccodprovee"].enter("1");
             type("{F2}");
             givePurchaseDocumentRows(session);
         }},
        {"infprequis", "a requisition's line typed", {"cmdBorrar"}, {}, "", {}, requisitionLine},
        {"infpmovinv",
         "an adjustment's line typed",
         {"cmdProcesar"},
         {},
         "{Ins}{Tab}{Down}{Tab}1{Tab}{F2}{F6}7441000000001{Enter}10{Enter}900{Enter}{F6}"},
        {"infprequis",
         "a requisition saved and shown, to be voided",
         {"cmdAnula"},
         {},
         "",
         {},
         [=, this](Form& form) {
             requisitionLine(form);
             type("{F2}");
         }},
        // A new recipe of its own, not one copied from another.
        {"fafpreceta",
         "a new recipe",
         {"cmdnuevoitem"},
         {},
         "",
         {},
         [this](Form&) {
             user.willAnswer(Answer::No);
             type("{Ins}");
         }},
        {"fafpautori", "a new authorisation", {"cmdGuardaItem"}, {}, "{F5}"},
        {"fafppedido", "a new order", {"cmdNuevoItem"}, {}, "{F5}"},
        {"fafpanulac",
         "an invoice shown, to be voided",
         {"cmdProcesa"},
         [this] {
             if (!db.exists("select 1 from fadocument"))
                 salvar(session, loadSalesRegister(session, "0001"), oneUnitForCash(db));
         },
         "1{Enter}",
         {},
         [](Form& form) { EXPECT_EQ(form["cstatdocum"].text(), "N") << "the invoice is shown, not voided"; }},
        {"infpinterb",
         "lines typed between warehouses that authorise their movements, a request to save",
         {"cmdguardar"},
         [this] {
             given("update inbodegas set cautmovint = 'S'");
             given("update inparametr set cutisoltra = 'N'");
         },
         "{Tab}1{Tab}2{Tab}7441000000001{Enter}{Ctrl+A}4{Enter}"},
        {"infpinterb",
         "a pending request loaded at its destination, with its own save, its void and its processing",
         {"Comando6", "cmdSalvar"},
         [this] {
             given("update inbodegas set cautmovint = 'S'");
             given("update inparametr set cutisoltra = 'S'");
             given("insert into inaumovint (cllavedocu, ctipodocum, ccodmovinv, cnumproduc, cunimedida, ncantidad, "
                   "ccodbodega, ccodbodego, cnombrsoli, cestadomov, ccondimovi) values ('IN0006000000000000009', "
                   "'IN', '0006', '007441000000001', '0001', 5, '0002', '0001', 'REPOSICION', 'N', 'N') "
                   "on conflict do nothing");
             inDialog("infplogbod", [this](Form& dialog) {
                 dialog["codigo"].set("0002");
                 type("{Enter}");
             });
         },
         "",
         "0336"},
        {"fafppedido",
         "an order that waits for its deposit, with a credit request that its modification takes out of force",
         {"cmddeposito"},
         [this] {
             given("update faparametr set ccreasolic = 'S'");
             given("insert into crsolicred (cnumsolici, nstatusoli) select 'SP0041', 1 where not exists "
                   "(select 1 from crsolicred where cnumsolici = 'SP0041')");
             given("insert into faencapedi (cnumpedido, cstatdocum, ccodtipcli, cnombrecli, cbloqueape, cnumsolici) "
                   "values ('000000000000041', 'P', '0001', 'Web', '1', 'SP0041') on conflict do nothing");
             // As it was, whatever a press before left.
             given("update crsolicred set nstatusoli = 1 where cnumsolici = 'SP0041'");
             given("update faencapedi set cbloqueape = '1' where cnumpedido = '000000000000041'");
             given("insert into fadetapedi (cnumpedido, cnumproduc, ncantidad, npreciouni, nimpuestos, nidlinea) "
                   "select '000000000000041', '000000000000002', 1, 2000, 0, 1 where not exists "
                   "(select 1 from fadetapedi where cnumpedido = '000000000000041')");
             inDialog("busquedas", "{F10}");
         },
         "{F3}",
         "0336"},
    };
    // The picture of a state: the form's name and the state's place among the form's states.
    const auto pictureOf = [&reached](const Reached& state) {
        const auto before =
            std::count_if(reached.data(), &state, [&](const Reached& other) { return other.form == state.form; });
        return QString("%1-state-%2").arg(state.form).arg(before + 1);
    };
    const std::vector<Unpressed> unpressed{
        {"cpfpanucon", "cmdAnular", "the consignment's void, a posting that takes the form's right"},
        {"cpfpparame", "cmdruta", "chooses a folder into a field; the bar's save writes it"},
        {"fafpparame", "btnRutaXML", "chooses a folder into a field; the bar's save writes it"},
        {"fafpparame", "btnRuta2", "chooses a folder into a field; the bar's save writes it"},
        {"fafpparame", "btnRuta3", "chooses a folder into a field; the bar's save writes it"},
        {"cpfpprovee", "cmdBuscaCta5", "an account's search, for an account that this installation does not keep"},
        {"cpfpprovee", "cmdBuscaCta6", "an account's search, for an account that this installation does not keep"},
        {"cpfpprovee", "cmdBuscaCta7", "an account's search, for an account that this installation does not keep"},
        {"cpfpprovee", "cmdBuscaCta8", "an account's search, for an account that this installation does not keep"},
        {"inreexiste", "cmdBuscar", "a search of the report's filters"},
        {"infpfisico", "chk_todaslocal", "selects every location of the print's list"},
        {"faderechos", "cmdTodos",
         "ticks every right in the grid while a user's rights are edited; the save writes them"},
        {"faderechos", "cmdNada",
         "clears every right in the grid while a user's rights are edited; the save writes them"},
        {"fashortcut", "cmdImagen", "chooses a shortcut's picture into a field while it is edited; the save writes it"},
        {"fafpfactur", "cmdBorraItem", "drops a line of the sale, which is kept in memory until the sale's posting"},
        {"fafppedido", "cmdBorraItem", "drops a line of the order, which is kept in memory until the order's save"},
        {"fafppedido", "Comando1",
         "opens the repetitive orders by name, shown only at the installations that keep them"},
        {"fafppedido", "Botonprocesa1",
         "opens the orders' import by name, shown only at the installations that keep it"},
        {"fafpautori", "cmdImprimir", "the print of an authorisation saved, which reads its right as it starts"},
        {"infprequis", "Botonprocesa1", "processes a request loaded, a posting that takes the form's right"},
        {"cpfpordene", "cmdSolicitud",
         "loads approved requests into an order that has no lines, a write that takes the "
         "form's right (the table of postings' rights)"},
        {"cpfpdocume", "cmdDevolucion", "the return of an applied document, a posting that takes the form's right"},
    };
    const std::vector<Unguarded> unguarded{
        {"cpfpordene",
         {"cphdetorde"},
         "\"Guardar Histórico\" backs the order's lines up whatever the user's rights and the order's state; nothing "
         "reads the copy"},
        {"fafpfactur",
         {"fafpfavend"},
         "the register's revert drops the participants of the sale that it discards, which was never saved"},
        {"fafpfactur", {"facajas"}, "leaving the register frees it for the other workstations"},
        {"infprequis",
         {"inrequisic", "inmovinven", "inexistenc", "inproducto", "coasientos", "codesgnoapli", "cotipasien"},
         "the requisition's void asks no right: it gives the goods back and reverses its entry"},
    };
    // What the sweep needs first, beyond the table of writes: a product whose list prices may vary.
    const std::map<QString, std::function<void()>> givens{
        {"infpproduc",
         [this] {
             given("update inproducto set cvariaprec = 'S'");
             given("update inutilprod set nprecioven = 1");
             given("insert into inutilprod (cllaveutil, cnumproduc, ccodtipcli, nmtoutilid, nporcutili, nprecioven) "
                   "select cnumproduc || '0001', cnumproduc, '0001', 10, 10, npreciouni * 1.1 from inproducto p "
                   "where not exists (select 1 from inutilprod u where u.cnumproduc = p.cnumproduc)");
         }},
    };
    // Types the keys, or presses the button whose name starts with "cmd".
    const auto typeOrClick = [this](const QString& keysOrButton) {
        if (keysOrButton.startsWith("cmd"))
            click(keysOrButton);
        else
            type(keysOrButton);
    };
    const std::vector<Writer> writers = table();
    closesUnscriptedDialogs = true;
    // Each button and key is pressed with every question declined, then again with every question accepted; a prompt
    // is cancelled.
    user.cancelsPrompts = true;
    DialogsSeen seen(workspace);
    QStringList found, pressed, offered, excusedWrites;
    QStringList driven;
    const QString installation = session.vpbc_codiclient;
    keepTheRights();
    // Opens the form with its rights, in the state given or as it opens, takes the rights, and presses each of its
    // buttons and keys, in that state and in the edit that its bar or its own key begins.
    // In a state given, the form is opened again for each of them, so that no press leaves the state for the next: the
    // first opening answers what may be pressed there, and the others press `only`.
    const auto sweepForm = [&](const FormEntry& entry, Answer answer, const Reached* state,
                               const QString& only) -> QStringList {
        user.standingAnswer = answer;
        const auto writer = std::ranges::find(writers, entry.name, &Writer::form);
        const bool elsewhere = writer != writers.end() && writer->how == Writes::Elsewhere;
        giveThemBack();
        // The second pass finds what the first one set.
        if (writer != writers.end() && writer->given && answer == Answer::No)
            writer->given();
        if (givens.contains(entry.name))
            givens.at(entry.name)();
        if (state) {
            if (state->given)
                state->given();
            if (!state->installation.isEmpty())
                atInstallation(state->installation);
        }
        Form* opened = nullptr;
        try {
            opened = &open(entry.name);
        } catch (const std::exception& failure) {
            // The table of writes reports a form that does not open as it opens.
            if (state)
                ADD_FAILURE() << "it does not open " << state->state.toStdString() << ": " << failure.what();
            atInstallation(installation);
            return {};
        }
        QPointer<Form> form = opened;
        if (state && !state->keys.isEmpty())
            type(state->keys);
        if (state && state->then)
            state->then(*form);
        // Each state that the sweep brings a form to is pictured as its opening is, and fits the screen.
        if (state && only.isEmpty() && answer == Answer::No && form)
            photograph(*form, pictureOf(*state));
        user.told();
        takeTheRights();
        // Presses one button or key, and answers for each dialog that it opens.
        const auto trigger = [&](const QString& name) {
            const auto press = [&] {
                try {
                    if (name.startsWith('{'))
                        type(name);
                    else if (auto* button = form->findChild<QAbstractButton*>(name)) {
                        showTabsOf(*button, *form);
                        if (button->isEnabled() && button->isVisibleTo(form))
                            button->click();
                    }
                } catch (const std::exception& failure) {
                    ADD_FAILURE() << name.toStdString() << ": " << failure.what();
                }
                QApplication::processEvents();
                user.told();
            };
            const Mode mode = form->mode();
            seen.names.clear();
            seen.tooLarge.clear();
            const Table before = businessDigest(db);
            press();
            QStringList written = changedTables(before, businessDigest(db));
            written.removeIf([&](const QString& table) {
                const bool excused = std::ranges::any_of(unguarded, [&](const Unguarded& each) {
                    return each.form == entry.name && each.tables.contains(table.section('.', 1));
                });
                if (excused)
                    excusedWrites << entry.name + ' ' + table.section('.', 1);
                return excused;
            });
            EXPECT_THAT(written, IsEmpty()) << name.toStdString() << " writes with every right taken";
            const QStringList opened = seen.names;
            for (const QString& dialog : opened) {
                found << entry.name + ' ' + dialog;
                if (std::ranges::any_of(workspace.forms(),
                                        [&](const FormEntry& other) { return other.name == dialog; }))
                    continue;
                const auto known = std::ranges::find_if(dialogs, [&](const DialogClass& each) {
                    return each.dialog == dialog && (each.form.isEmpty() || each.form == entry.name);
                });
                if (known == dialogs.end()) {
                    ADD_FAILURE() << name.toStdString() << " opens " << dialog.toStdString() << ", not classed";
                    continue;
                }
                // A form whose writes are its postings drives only the dialogs classed for it by name.
                if (known->how != Opens::Driven || (elsewhere && known->form != entry.name))
                    continue;
                if (form && form->mode() != mode)
                    form->setMode(mode);
                // The dialog's own write is begun with the rights, which are taken while it stands open.
                inDialog(dialog, [&, known](Form& shown) {
                    if (known->begin.startsWith("cmd"))
                        click(known->begin);
                    else if (!known->begin.isEmpty()) {
                        type(known->begin);
                        EXPECT_NE(shown.mode(), Mode::Browse) << "the edit begins";
                    }
                    EXPECT_THAT(user.told(), IsEmpty()) << "begun with the right";
                    takeTheRights();
                    const Table beforeDialog = businessDigest(db);
                    for (const QString& attempt : known->attempts) {
                        SCOPED_TRACE(attempt.toStdString());
                        typeOrClick(attempt);
                        EXPECT_THAT(user.told(), Contains(Mentions("derecho")));
                    }
                    EXPECT_THAT(changedTables(beforeDialog, businessDigest(db)), IsEmpty());
                    driven << dialog;
                    shown.setMode(Mode::Browse);
                    shown.done(QDialog::Rejected);
                });
                SCOPED_TRACE((name + " opens " + dialog).toStdString());
                giveThemBack();
                press();
                takeTheRights();
            }
            if (form && form->isVisible() && form->mode() != mode)
                form->setMode(mode);
            EXPECT_THAT(seen.tooLarge, IsEmpty()) << name.toStdString() << " opens a dialog larger than the screen";
            seen.tooLarge.clear();
            // What a press leaves fits the screen too.
            if (form && form->isVisible())
                fitsTheScreen(*form, entry.name + "-after-" + QString(name).remove(QRegularExpression("[{}+]")));
        };
        // The keys and the buttons that may be pressed now.
        const auto pressable = [&] {
            QStringList names = ownKeysOf(*form);
            for (const auto& [button, enabled] : commandsOf(*form)) {
                const QString name = entry.name + ' ' + button->objectName();
                offered << name;
                if (enabled) {
                    pressed << name;
                    names << button->objectName();
                }
            }
            return names;
        };
        const auto sweep = [&] {
            for (const QString& name : pressable()) {
                if (!form || !form->isVisible())
                    return;
                SCOPED_TRACE(name.toStdString());
                trigger(name);
            }
        };
        const auto close = [&] {
            if (form) {
                form->setMode(Mode::Browse);
                form->done(QDialog::Rejected);
            }
            atInstallation(installation);
        };
        if (state) {
            const QStringList names = pressable();
            for (const QString& button : state->shows) {
                EXPECT_TRUE(!only.isEmpty() || names.contains(button))
                    << button.toStdString() << " may not be pressed " << state->state.toStdString();
            }
            if (!only.isEmpty() && form && form->isVisible()) {
                SCOPED_TRACE(only.toStdString());
                trigger(only);
            }
            close();
            return only.isEmpty() ? names : QStringList();
        }
        sweep();
        // Then in the edit that the form's bar or its own key begins, with the rights, which are taken again.
        const QString begin = dynamic_cast<MaintenanceForm*>(form.data())             ? "{F4}"
                              : writer != writers.end() && writer->how == Writes::Own ? writer->begin
                                                                                      : QString();
        if (form && form->isVisible() && !begin.isEmpty()) {
            giveThemBack();
            type(begin);
            if (answer == Answer::No && form)
                photograph(*form, entry.name + "-editing");
            user.told();
            takeTheRights();
            sweep();
        }
        close();
        return {};
    };
    for (const Answer answer : {Answer::No, Answer::Yes})
        for (const FormEntry& entry : workspace.forms()) {
            SCOPED_TRACE(entry.name.toStdString() + (answer == Answer::No ? ", questions declined" : ", accepted"));
            sweepForm(entry, answer, nullptr, {});
            for (const Reached& state : reached) {
                if (state.form == entry.name) {
                    SCOPED_TRACE(("with " + state.state).toStdString());
                    for (const QString& name : sweepForm(entry, answer, &state, {}))
                        sweepForm(entry, answer, &state, name);
                }
            }
        }
    // A button never pressed is classed.
    offered.removeDuplicates();
    for (const QString& name : offered) {
        if (pressed.contains(name))
            continue;
        const bool classed = std::ranges::any_of(
            unpressed, [&](const Unpressed& each) { return name == each.form + ' ' + each.button; });
        EXPECT_TRUE(classed) << name.toStdString() << " was never pressed and is not classed";
    }
    for (const DialogClass& each : dialogs) {
        EXPECT_TRUE(std::ranges::any_of(found,
                                        [&](const QString& seenOne) {
                                            return seenOne.endsWith(' ' + each.dialog) &&
                                                   (each.form.isEmpty() || seenOne.startsWith(each.form + ' '));
                                        }))
            << each.dialog.toStdString() << " is classed and never opened";
    }
    for (const Unpressed& each : unpressed) {
        EXPECT_TRUE(offered.contains(each.form + ' ' + each.button) && !pressed.contains(each.form + ' ' + each.button))
            << each.button.toStdString() << " of " << each.form.toStdString() << " is classed and was pressed";
    }
    for (const Unguarded& each : unguarded) {
        for (const QString& table : each.tables) {
            EXPECT_TRUE(excusedWrites.contains(each.form + ' ' + table))
                << each.form.toStdString() << " is excused for " << table.toStdString() << " and never wrote it";
        }
    }
    driven.removeDuplicates();
    // Each dialog that writes is a window that no bar opens: it grants what the form that opens it grants.
    for (const QString& dialog : driven) {
        EXPECT_TRUE(std::ranges::any_of(subForms(), [&](const SubForm& each) { return each.form == dialog; }))
            << dialog.toStdString() << " writes and is not among the sub-forms, whose rights are their host's";
    }
    EXPECT_THAT(driven, testing::UnorderedElementsAre("fafpboxusu", "fafpcjrxca", "infputicli", "fafpfavend",
                                                      "cpfpdetado", "cpfpcargos", "cpfpfacpro"));
}

} // namespace
} // namespace nivar
