/*
 * Holds the state of one debit or credit note to inventory while it is filled in, and takes it
 * through checking, confirmation, posting and printing. Choosing a kind reloads its movement
 * types, and choosing a type sets the account, so the calls run in the order kind, type, account.
 * The product, amount and observations are independent of that chain. procesar validates the whole
 * state again before it builds the request, then clears only what belongs to a single note.
 */
#include "inventory/cost_note_entry.h"

#include "base/numeric_column.h"
#include "base/texts.h"
#include "catalog/products.h"
#include "core/errors.h"
#include "core/mailing.h"
#include "core/session_core.h"
#include "inventory/cost_note_print.h"
#include "ledger/chart_of_accounts.h"

namespace nivar {
namespace {

/// The direction of the movement types that each kind of note takes.
QString operatorOf(CostNoteKind kind) {
    return kind == CostNoteKind::Debit ? "E" : "S";
}

/// The chart that checks a note's accounts: under the older suite it takes any account.
ChartOfAccounts chartOfNotes(Session& session) {
    return ChartOfAccounts(session, ChartOfAccounts::OlderSuite::TakesAnyAccount);
}

} // namespace

const QString CostNoteEntry::caption = "Notas de Débito y Crédito a Inventarios";

CostNoteEntry::CostNoteEntry(Session& session) : session_(session) {
    // Should the table hold several masks, the ordering makes the choice repeatable: the lowest
    // one is taken.
    mask_ = session.db.orSay(stop("No fue posible cargar los parametros de contabilidad.", caption))
                .value("select cmascaraco from coparametr order by cmascaraco")
                .text()
                .trimmed();
    // Read once at the opening; mayProcess answers from this copy for as long as the object lives.
    rights_ = derechos(session, "infpndbncr", ownRowOnly);
    loadMovementTypes();
}

// The product, amount and observations survive a change of kind, while the movement type and, when
// the load succeeds, the account are replaced.
void CostNoteEntry::chooseKind(CostNoteKind kind) {
    kind_ = kind;
    loadMovementTypes();
}

void CostNoteEntry::loadMovementTypes() {
    // Cleared before the query, so a failed load cannot leave types of the previous kind on offer.
    // With no type chosen, validar then refuses the note.
    types_.clear();
    ccodmovinv_.clear();
    // Raised even when the load fails or finds nothing, because the list has been emptied and the
    // window must show that too.
    ++typeLoads_;
    const Message failed = stop("Error cagando los tipos de movimientos.", caption);
    Table rows;
    try {
        rows = session_.db.query("select ccodmovinv, cdesmovimi, ccuentacon, cmodicuent from intipmovin where "
                                 "ctipoperad = :kind order by cdesmovimi, ccodmovinv",
                                 {{"kind", operatorOf(kind_)}});
    } catch (const DbError& error) {
        // A database error is told to the user instead of thrown, so the constructor can still
        // finish and the form opens with an empty list.
        session_.user.tell(recordedRefusal(session_, error, failed).message);
        return;
    }
    if (rows.empty()) {
        session_.user.tell(failed);
        return;
    }
    for (const Row& row : rows) {
        types_.push_back({.ccodmovinv = row.text("ccodmovinv"),
                          .cdesmovimi = row.text("cdesmovimi"),
                          .ccuentacon = row.text("ccuentacon"),
                          .accountEditable = row.yes("cmodicuent")});
    }
    // The first by description, since the query sorts by cdesmovimi. This also sets the account.
    chooseMovementType(types_.front().ccodmovinv);
}

// The proposed account goes through enterAccount like a typed one, so a type whose account is not
// found in the chart leaves the account empty. An unknown code clears the type but leaves the
// account as it was.
void CostNoteEntry::chooseMovementType(const QString& ccodmovinv) {
    const auto type = std::ranges::find(types_, ccodmovinv.trimmed(), &CostNoteMovementType::ccodmovinv);
    if (type == types_.end()) {
        ccodmovinv_.clear();
        return;
    }
    ccodmovinv_ = type->ccodmovinv;
    enterAccount(type->ccuentacon);
}

bool CostNoteEntry::accountEditable() const {
    const auto type = std::ranges::find(types_, ccodmovinv_, &CostNoteMovementType::ccodmovinv);
    return type != types_.end() && type->accountEditable;
}

void CostNoteEntry::enterAccount(const QString& account) {
    const QString code = account.trimmed();
    // An empty name is the sign that the account was not found. Code and name are then both
    // emptied, so the form never holds one without the other.
    const QString name = code.isEmpty() ? QString() : chartOfNotes(session_).busca_cuenta(code);
    ccuentacon_ = name.isEmpty() ? QString() : code;
    cdescripci_ = name;
}

void CostNoteEntry::clearProduct() {
    product_ = {};
}

void CostNoteEntry::enterProduct(const QString& typed) {
    // Clearing first means that every refusal below leaves no product behind, and the previous one
    // cannot be posted by mistake.
    clearProduct();
    if (typed.trimmed().isEmpty())
        return;
    const QString code = productCode(session_, typed);
    std::optional<Row> row;
    try {
        row = session_.db.row("select cnomproduc, npreciouni, ntotal, ctipvaluac from inproducto where cnumproduc = "
                              ":product and cmaneexist = 'S'",
                              {{"product", code}});
    } catch (const DbError& error) {
        throw recordedRefusal(session_, error, {"No se pudieron obtener los datos del producto", Icon::Warning})
            .at("cnumproduc");
    }
    // No row means either that the code does not exist or that the product does not keep stock,
    // because the query asks for both; the two cases share one message.
    refuseIf(!row, {"El producto seleccionado no existe", Icon::Warning}, "cnumproduc");
    // Only products valued by weighted average ("P") or last cost ("C") take notes. Trimming and
    // upper case let a stored "p " pass as "P".
    const QString valuation = row->text("ctipvaluac").trimmed().toUpper();
    refuseIf(valuation != "P" && valuation != "C",
             stop("El producto seleccionado no utiliza el tipo de costo de promedio ponderado ni último costo.",
                  "Mensaje del Sistema"),
             "cnumproduc");
    product_ = {.cnumproduc = code,
                .cnomproduc = row->text("cnomproduc"),
                .cost = row->number("npreciouni"),
                .stock = row->number("ntotal")};
}

// The filter repeats the conditions of enterProduct, so the search offers products which that
// method accepts. A change to one belongs in the other.
Lookup CostNoteEntry::productLookup() const {
    return {.title = "Buscar producto",
            .source = "inproducto",
            .columns = {{"cnumproduc", "Código del producto", 130},
                        {"cnomproduc", "Descripción del producto", 300},
                        {"nexistenci", "Existencia", 110, "999,999,999.9999"}},
            .filter = "cmaneexist = 'S' and ctipvaluac in ('P', 'C')"};
}

void CostNoteEntry::enterObservations(const QString& text) {
    QString observations = text.toUpper();
    // The pair is replaced before the single characters, so a Windows line break becomes one space
    // and not two: "caja\r\nrota" gives "CAJA ROTA".
    observations.replace("\r\n", " ").replace('\r', ' ').replace('\n', ' ');
    // The cut comes last, so the 250 characters are counted after upper case, which can lengthen a
    // text, and after quotes and outer spaces are gone.
    cobservaci_ = withoutCharacters(observations, "'\"").trimmed().left(250);
}

// The first failed check throws, so the user sees one problem at a time. Observations are not
// checked and may be empty.
void CostNoteEntry::validar() {
    const auto refusal = [](const QString& text) { return stop(text, "Mensaje del Sistema"); };
    refuseIf(product_.cnumproduc.isEmpty(), refusal("Debe seleccionar el producto."), "cnumproduc");
    refuseIf(amount_ <= 0, refusal("El monto del ajuste debe ser mayor a cero."), "nmontomovi");
    // Keeps the amount within what the numeric column can store, and names the largest value in
    // the message.
    refuseIf(!lineAmount.holds(amount_),
             refusal("El monto del ajuste excede el máximo permitido (" + lineAmount.largest() + ")."), "nmontomovi");
    refuseIf(ccodmovinv_.isEmpty(), refusal("Debe seleccionar el tipo de movimiento de ajuste."), "ccodmovinv");
    // enterAccount only established that the account has a name; here the chart must also accept
    // postings to it.
    refuseIf(ccuentacon_.isEmpty() || !chartOfNotes(session_).takesPostings(ccuentacon_),
             refusal("La cuenta contable es incorrecta."), "ccuentacon");
}

bool CostNoteEntry::procesar() {
    refuseIf(!mayProcess(), stop("No posee derechos para usar esta opción.", caption));
    validar();
    // Answering no leaves everything entered in place, so the user can correct it and try again.
    if (!session_.user.confirm("Realmente desea realizar el movimiento de ajuste?", caption))
        return false;
    const CostNoteRequest request{.kind = kind_,
                                  .ccodmovinv = ccodmovinv_,
                                  .ccuentacon = ccuentacon_,
                                  .cnumproduc = product_.cnumproduc,
                                  .amount = amount_,
                                  .cobservaci = cobservaci_,
                                  .right = PostingRight{"infpndbncr", RightKind::Process, ownRowOnly}};
    // The lambda ends the notice's life with the posting, whether it returns or throws, so the
    // notice is gone before the print and the closing message.
    const PostedCostNote posted = [&] {
        const SendingNotice working(session_.user, "Realizando el proceso...");
        try {
            return postCostNote(session_, request);
        } catch (Refusal& refusal) {
            // The posting's refusals are the form's own: the stop icon and the form's caption.
            if (!refusal.message.text.isEmpty())
                refusal.message = stop(refusal.message.text, caption);
            // The refusal was caught by reference, so this rethrows the same object with its new
            // message and keeps whatever else it carries.
            throw;
        }
    }();
    printCostNote(session_, posted.entry);
    session_.user.tell({"Ajuste aplicado satisfactoriamente.", Icon::Information, caption});
    // Kind, movement type and account stay, ready for another note of the same sort.
    clearProduct();
    amount_ = 0;
    cobservaci_.clear();
    return true;
}

} // namespace nivar
