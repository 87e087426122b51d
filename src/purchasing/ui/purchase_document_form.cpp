/*
 * Describes the maintenance form for supplier purchases and the commands that work on the document
 * it shows. The form's hooks check the state of the document before it is edited, saved or
 * deleted, and fill the fields that are not stored. Commands copy the shown values into a
 * HostDocument, open a sub-form or dialog over it, and reload the host afterwards. Sub-forms that
 * change amounts also have the document's totals refreshed, under the rights their writes used.
 * State "D" decides much of this: orders, applying and deleting need it, while returns need any
 * other state.
 */
#include "purchasing/ui/purchase_document_forms.h"
#include "purchasing/ui/purchasing_forms.h"

#include "base/texts.h"
#include "core/errors.h"
#include "core/session_core.h"
#include "forms/lookup_dialog.h"
#include "purchasing/documents/purchase_application.h"
#include "purchasing/documents/purchase_documents.h"
#include "purchasing/documents/purchase_lines.h"
#include "purchasing/setup/suppliers.h"

namespace nivar {
namespace {

constexpr auto amountMask = "9,999,999,999.99";

/// The values of the document shown, for the sub-form about to open.
HostDocument hostDocument(MaintenanceForm& form) {
    // This must come first, because the row is dereferenced on the next line.
    refuseIf(!form.row(), Message("Debe seleccionar un documento"));
    const Row& row = *form.row();
    // The key, the state and the invoice type come from the stored row, the rest from the fields.
    // The commands that lead here are enabled only while nobody is editing, so the fields show the
    // stored document and not half-typed values.
    return {.cllavedocu = row.text("cllavedocu"),
            .cnumdocume = form["cnumdocume"].text(),
            .ccodprovee = form["ccodprovee"].text(),
            .ccompania = form["ccompania"].text(),
            .ccodmoneda = form["ccodmoneda"].text(),
            .cnotadocum = form["cnotadocum"].text(),
            .cstatdocum = row.text("cstatdocum"),
            .ctipofactu = row.text("ctipofactu"),
            .dfechdocum = form["dfechdocum"].date(),
            .dfechainic = form["dfechainic"].date(),
            .dfechafina = form["dfechafina"].date(),
            .nmontoneto = form["nmontoneto"].number(),
            .nmontotota = form["nmontotota"].number(),
            .nsaldodocu = form["nsaldodocu"].number(),
            .nnumepagos = int(form["nnumepagos"].number().toInteger()),
            .nfrecupago = int(form["nfrecupago"].number().toInteger()),
            .ntotaldias = int(form["ntotaldias"].number().toInteger()),
            .rightsForm = form.objectName()};
}

/// A sub-form over the document's own table, modal. Where it saved or deleted a row, the document's totals follow,
/// written under the host's right that allowed those rows, to add, to modify or to delete, read again at the write.
void openSubForm(MaintenanceForm& host, const std::function<Maintenance(Session&, const HostDocument&)>& describe,
                 bool refreshesTotals) {
    // Copied before the sub-form opens, so the key used for the totals afterwards is the one the
    // user started from.
    const HostDocument document = hostDocument(host);
    // Declared outside the block below because the hooks fill it while the sub-form runs and it is
    // read once that form is gone. Empty means that nothing was saved or deleted.
    std::vector<PostingRight> allowedWrites;
    {
        Maintenance description = describe(host.session, document);
        // The kind of the save under way, known inside its transaction; the row is written once it has committed.
        RightKind saving = RightKind::Modify;
        // Wraps the hook that the description brought instead of replacing it: the kind is noted
        // first, then the original hook runs if there is one. It is noted here because the saved
        // hook below runs later and relies on this note rather than on isNew.
        description.presalvar = [&saving, then = std::move(description.presalvar)](MaintenanceForm& form, Row& row) {
            saving = form.isNew() ? RightKind::Insert : RightKind::Modify;
            if (then)
                then(form, row);
        };
        // Builds a hook that records the right behind a write and then runs the description's own
        // hook. The kind is passed as a function because it must be read when the write happens:
        // the value of saving at this point is only its starting value.
        const auto written = [&](std::function<RightKind()> kind, Maintenance::Hook then) {
            return [&, kind = std::move(kind), then = std::move(then)](MaintenanceForm& form) {
                const PostingRight right = host.writeRight(kind());
                // Keeps one entry for each kind of right. Adding two lines and changing a third
                // leaves two entries, Insert and Modify.
                if (std::ranges::none_of(allowedWrites,
                                         [&](const PostingRight& each) { return each.kind == right.kind; }))
                    allowedWrites.push_back(right);
                if (then)
                    then(form);
            };
        };
        description.saved = written([&saving] { return saving; }, std::move(description.saved));
        description.deleted = written([] { return RightKind::Delete; }, std::move(description.deleted));
        // The sub-forms have no menu bar of their own: they work with the host's rights, read again as the host's.
        description.rightsForm = document.rightsForm;
        // Declared after saving, so it is destroyed before it; its hooks hold a reference to that
        // variable and must not outlive it.
        MaintenanceForm form(host.workspace, std::move(description));
        form.showModal();
    }
    // Skipped when the user only looked, so browsing the lines does not rewrite the document.
    if (refreshesTotals && !allowedWrites.empty())
        guarded(host.session, [&] { refreshDocumentTotals(host.session, document.cllavedocu, allowedWrites); });
    // Done whether or not rows were written, and after the totals, so that the host shows the
    // refreshed amounts.
    host.reload();
}

// Opens a dialog that does its own writes, so there are no hooks to wrap and no totals to refresh
// here. The form is a temporary: it lives through showModal and is destroyed before the host
// reloads.
void openDialog(MaintenanceForm& host, std::unique_ptr<Form> (*make)(Workspace&, const HostDocument&)) {
    const HostDocument document = hostDocument(host);
    make(host.workspace, document)->showModal();
    host.reload();
}

void apply(MaintenanceForm& form) {
    const HostDocument document = hostDocument(form);
    // Checked before the question, so the user is not asked to confirm something that would then
    // be refused.
    refuseIf(!document.typed(), stop(notTyped));
    if (!form.session.user.confirm("¿Desea aplicar el documento " + document.cnumdocume + "?"))
        return;
    // The work is done under the Process right of this form, named by its objectName. An exception
    // here skips the reload and the message.
    const AppliedPurchase applied =
        applyPurchaseDocument(form.session, document.cllavedocu, PostingRight{form.objectName(), RightKind::Process});
    form.reload();
    // The entry is mentioned only when applying produced one. With type 01 and number 000123 the
    // text ends in ", asiento 01-000123"; without an entry it stops after the first words.
    form.session.user.tell(Message("Documento aplicado satisfactoriamente" +
                                       (applied.entry.isEmpty()
                                            ? QString()
                                            : ", asiento " + applied.entry.ctipasient + "-" + applied.entry.cnumasient),
                                   Icon::Information));
}

// Checks the supplier code and fills the name next to it. It runs when the field is left and also
// after a pick from the search, so both ways give the same result.
void supplierChosen(Form& form) {
    const QString code = form["ccodprovee"].text().trimmed();
    // An empty code is not an error here: the user may leave the field blank, and only the old
    // name has to go.
    if (code.isEmpty()) {
        form["ccompania"].set("");
        return;
    }
    // The code is padded before the search, so typing 12 finds supplier 0012. The stored form of
    // the code is then written back to the field.
    const std::optional<Row> supplier =
        form.session.db.row("select ccodprovee, ccompania, ccodmoneda from cpprovedor where ccodprovee = :code",
                            {{"code", zeroPadded(code, 4)}});
    if (!supplier) {
        // Both fields are cleared before the refusal, so that an unknown code cannot stay behind
        // next to the name of the previous supplier.
        form.setValues(Row({{"ccodprovee", ""}, {"ccompania", ""}}));
        throw Refusal(Message("El proveedor no esta definido"));
    }
    form["ccodprovee"].set(supplier->text("ccodprovee"));
    form["ccompania"].set(supplier->text("ccompania"));
    // The supplier's currency is only a proposal for a new document. An existing one keeps its
    // own, as does a new one whose supplier has no currency.
    if (form.mode() == Mode::New && !supplier->text("ccodmoneda").isEmpty())
        form["ccodmoneda"].set(supplier->text("ccodmoneda"));
}

Item header(Session& session) {
    // Keeps the two read-only results in step with the three fields they depend on, which is why
    // all three call it on leaving. A start on 1 March with 30 days gives 31 March as dfechafina.
    const auto term = [](Form& form) {
        form["nnumepagos"].set(
            nnumepagos(int(form["ntotaldias"].number().toInteger()), int(form["nfrecupago"].number().toInteger())));
        // Without a start date there is nothing to count from, so dfechafina is left as it was;
        // the number of payments does not need the date and is set regardless.
        if (form["dfechainic"].date().isValid())
            form["dfechafina"].set(form["dfechainic"].date().addDays(form["ntotaldias"].number().toInteger()));
    };
    return Across{
        Fields{
            campo("cnumdocume", "Número de factura").digits(20).newOnly(),
            Across{campo("ccodprovee", "Proveedor").width(5).newOnly().onLeave(supplierChosen).search([](Form& form) {
                       if (const std::optional<Row> picked = lookUp(form.workspace, supplierLookup())) {
                           form["ccodprovee"].set(picked->text("ccodprovee"));
                           supplierChosen(form);
                       }
                   }),
                   campo("ccompania").unbound().readOnly().width(30)},
            combos("ccodmoneda", "Moneda",
                   choicesOf(session.db.query("select cdescmoned, ccodmoneda from comoneda order by cdescmoned")))
                .newOnly(),
            combos("ctipofactu", "Tipo de factura", {{"Factura electrónica", "FE"}, {"Otro documento", ""}})
                .initially("")
                .shownIf([](Form& form) { return takesSupplierTaxTypes(form.session); }),
            descripcion("cnotadocum", "Notas").lines(2).width(40),
            campo("lblestado", "Estado").unbound().readOnly().width(24)},
        Fields{fecha("dfechdocum", "Fecha documento"), fecha("dfechainic", "Fecha de Inicio").onLeave(term),
               numero("ntotaldias", "Días para pagar", "9,999").onLeave(term),
               numero("nfrecupago", "Frecuencia de pago", "9,999").onLeave(term),
               numero("nnumepagos", "No. de pagos", "9,999").readOnly(),
               fecha("dfechafina", "Fecha Cancelación").readOnly()},
        Fields{numero("nmontoneto", "Precio neto", amountMask).readOnly(),
               numero("nmontodesc", "Descuentos", amountMask).readOnly(),
               numero("nmontoimpu", "Impuestos", amountMask).readOnly(),
               numero("nmontocarg", "Otros cargos", amountMask).readOnly(),
               numero("nmontotota", "Precio Total", amountMask).readOnly(),
               numero("nsaldodocu", "Saldo", amountMask).readOnly()}};
}

Item commands() {
    // True when a document is shown and not being edited. The cast to a reference throws
    // std::bad_cast on another kind of form, so these commands belong on a MaintenanceForm only.
    const auto browsing = [](Form& form) {
        auto& maintenance = dynamic_cast<MaintenanceForm&>(form);
        return !maintenance.isEditing() && maintenance.row().has_value();
    };
    // Adds state D to the condition. browsing has to be tested first, since it is what guarantees
    // that row() holds something to dereference.
    const auto typed = [browsing](Form& form) {
        return browsing(form) && dynamic_cast<MaintenanceForm&>(form).row()->text("cstatdocum") == "D";
    };
    const auto host = [](Form& form) -> MaintenanceForm& { return dynamic_cast<MaintenanceForm&>(form); };
    return Across{
        comando("cmdDetalle", "&Detalle",
                [host](Form& form) {
                    // Looked up on each click, because an order may have been assigned since the
                    // document was shown. The lines form is told whether the document came from an
                    // order.
                    const bool fromOrder = form.session.db.exists("select 1 from cpordedocu where cllavedocu = :key",
                                                                  {{"key", host(form).row()->text("cllavedocu")}});
                    openSubForm(
                        host(form),
                        [fromOrder](Session& session, const HostDocument& document) {
                            return purchaseLinesForm(session, document, fromOrder);
                        },
                        true);
                })
            .icon("list-ul")
            .tip("Productos del documento")
            .enabledIf(browsing),
        comando("cmdCargos", "&Cargos", [host](Form& form) { openSubForm(host(form), documentChargesForm, true); })
            .icon("truck")
            .tip("Otros cargos del documento")
            .enabledIf(browsing),
        comando("cmdOrdenes", "&Órdenes", [host](Form& form) { openDialog(host(form), orderAssignmentForm); })
            .icon("box-arrow-in-down")
            .tip("Cargar una orden de compra en el documento")
            .enabledIf(typed),
        comando("cmdFacturas", "Otras &facturas",
                [host](Form& form) { openSubForm(host(form), otherInvoicesForm, false); })
            .icon("files")
            .tip("Facturas de otros proveedores")
            .enabledIf(browsing),
        comando("cmdPlan", "&Plan de pagos", [host](Form& form) { openDialog(host(form), paymentPlanForm); })
            .icon("calendar3")
            .tip("Plan de pagos del documento")
            .enabledIf(browsing),
        comando("cmdDevolucion", "De&volución", [host](Form& form) { openDialog(host(form), purchaseReturnForm); })
            .icon("arrow-return-left")
            .tip("Devolución de mercadería al proveedor")
            .enabledIf([browsing](Form& form) {
                // The reverse of typed among shown documents, so a document offers either Órdenes
                // and Aplicar or Devolución, never both.
                return browsing(form) && dynamic_cast<MaintenanceForm&>(form).row()->text("cstatdocum") != "D";
            }),
        comando("cmdAplicar", "&Aplicar", [host](Form& form) { apply(host(form)); })
            .icon("check2-circle")
            .tip("Aplica el documento al inventario, los costos, la contabilidad y las cuentas por pagar")
            .enabledIf(typed)};
}

} // namespace

// The filter on corigmovim appears twice, once for the form and once for its search, and the two
// must agree, or the search would offer documents that the form does not hold. The search uses a
// left join so that a document whose supplier is missing can still be found.
Maintenance purchaseDocumentsForm(Session& session) {
    return {.caption = "Compras a Proveedores",
            .tabla = "cpdocument",
            .llave = {"cllavedocu"},
            .filtro = Sql("corigmovim = '01'"),
            .body = Down{header(session), Group("Documento", commands())},
            .verifica_dups = false,
            .ofocnuevo = "cnumdocume",
            .ofocmodif = "cnotadocum",
            .lookup = Lookup{.title = "Buscar documento",
                             .source = Sql("cpdocument d left join cpprovedor p on p.ccodprovee = d.ccodprovee"),
                             .columns = {{"d.cllavedocu as cllavedocu", "", 0},
                                         {"d.cnumdocume as cnumdocume", "Número", 160},
                                         {"d.ccodprovee as ccodprovee", "Proveedor", 80},
                                         {"p.ccompania as ccompania", "Nombre", 250},
                                         {"d.dfechdocum as dfechdocum", "Fecha", 100},
                                         {"d.nmontotota as nmontotota", "Total", 120, amountMask}},
                             .filter = Sql("d.corigmovim = '01'")},
            .shown =
                [](MaintenanceForm& form) {
                    // The name and the state label are unbound fields, so nothing loads them with
                    // the row; they are filled here each time a document is shown. With no row
                    // both are emptied.
                    form["ccompania"].set(form.row() ? form.session.db
                                                           .value("select ccompania from cpprovedor where "
                                                                  "ccodprovee = :code",
                                                                  {{"code", form["ccodprovee"].text()}})
                                                           .text()
                                                     : QString());
                    form["lblestado"].set(form.row() ? documentStateLabel(form.row()->text("cstatdocum")) : QString());
                },
            .enable_nuevo =
                [](MaintenanceForm& form) {
                    // These values must agree with each other, as the calculation on leaving a
                    // field has not run yet: 30 days at a frequency of 30 make 1 payment, and
                    // dfechafina lies the same 30 days after the start. Changing one default means
                    // changing the others.
                    form.setValues(Row({{"lblestado", documentStateLabel("D")},
                                        {"ccompania", ""},
                                        {"dfechdocum", form.session.workDate()},
                                        {"dfechainic", form.session.workDate()},
                                        {"ntotaldias", 30},
                                        {"nfrecupago", 30},
                                        {"nnumepagos", 1},
                                        {"dfechafina", form.session.workDate().addDays(30)}}));
                },
            .enable_modif = [](MaintenanceForm& form) { requireTyped(form.session, form.row()->text("cllavedocu")); },
            .valid_salvar =
                [](MaintenanceForm& form, Row& header) {
                    // Passing the field name with the refusal ties the message to the currency
                    // field.
                    refuseIf(header.optional("ccodmoneda").text().isEmpty(), Message("Debe seleccionar la moneda"),
                             "ccodmoneda");
                    // On a change the number of payments is worked out again from the values about
                    // to be saved, so it does not depend on the read-only field having been
                    // refreshed on screen.
                    if (form.isNew())
                        prepareNewPurchaseDocument(form.session, header);
                    else
                        header.set("nnumepagos",
                                   nnumepagos(int(header.integer("ntotaldias")), int(header.integer("nfrecupago"))));
                },
            .presalvar =
                [](MaintenanceForm& form, Row& header) {
                    // The state was checked when editing began, but it may have changed since, so
                    // the document is locked as typed again just before the write. A new document
                    // has no stored row to lock.
                    if (!form.isNew())
                        lockTypedDocument(form.session, header.text("cllavedocu"));
                },
            .validborrar =
                [](MaintenanceForm& form, const Row& header) {
                    refuseIf(header.text("cstatdocum") != "D", stop(notTyped));
                    // An assigned order blocks the deletion. This is also why cpordedocu is not
                    // among the tables emptied in the deleting hook.
                    refuseIf(form.session.db.exists("select 1 from cpordedocu where cllavedocu = :key",
                                                    {{"key", header.text("cllavedocu")}}),
                             stop("El documento tiene una orden de compra asignada"));
                },
            .deleting =
                [](MaintenanceForm& form, Row& header) {
                    const QString key = header.text("cllavedocu");
                    // The lock comes before the first removal, so that a document no longer in the
                    // typed state is stopped while its dependent rows are still intact.
                    lockTypedDocument(form.session, key);
                    // The rows that hang on the document go by its key, so they do not stay behind
                    // without it. A new table keyed by cllavedocu needs a place in this list.
                    for (const char* table : {"cpdetadocu", "cpcargodoc", "cpdetprove", "cpprojpago"})
                        form.session.db.remove(table, {{"cllavedocu", key}});
                }};
}

} // namespace nivar
