/*
 * Provides the state labels and the heading that the sub-forms share, and builds two of those
 * sub-forms: the document's charges and the invoices of other suppliers. Each builder creates an
 * entry with the rules, describes fields whose lambdas share it, and hands its own hooks to
 * subForm, which adds the table, the filter, the permissions and the locking. Field events pass
 * through applyRule to a method of the entry. The typed state is tested when the form is built,
 * when a row is modified, and again before a save or a deletion.
 */
#include "purchasing/ui/purchase_document_forms.h"

#include "base/texts.h"
#include "core/session_core.h"
#include "forms/lookup_dialog.h"
#include "purchasing/documents/document_charges.h"
#include "purchasing/documents/purchase_documents.h"
#include "purchasing/documents/sub_form_entries.h"
#include "purchasing/ui/applied_rules.h"

namespace nivar {
namespace {

constexpr auto amountMask = "9,999,999,999.99";

bool editing(Form& form) {
    return form.mode() != Mode::Browse;
}

/// The differences between the document's sub-forms that keep a table of their own: the table and the closing.
struct SubForm {
    // Callers fill this by position. The first three members have the same type, so swapping two
    // of them would still compile and point the form at the wrong table.
    QString name, caption, tabla;
    QStringList llave;
};

/// A sub-form's description: the document's heading (its state where `withState`) over its fields, its rows only, and
/// writes only while the document is typed, checked again under the document's lock.
Maintenance subForm(const SubForm& kind, const HostDocument& document, const Item& fields, Maintenance hooks,
                    bool withState = true) {
    // The caller's hooks arrive as a copy and are completed here. Whatever the caller put in the
    // members assigned below is replaced, including enable_modif and deleting; presalvar is the
    // exception, as it is kept and called.
    hooks.name = kind.name;
    hooks.caption = kind.caption;
    hooks.tabla = kind.tabla;
    hooks.llave = kind.llave;
    hooks.filtro = Sql("cllavedocu = :key", {{"key", document.cllavedocu}});
    hooks.body = Down{documentHeading(document, withState), fields};
    hooks.verifica_dups = false;
    // These permissions are fixed when the form is built. The document may stop being typed while
    // the form is open, which is why the hooks below look at its state again.
    hooks.canAdd = hooks.canModify = hooks.canDelete = document.typed();
    // The hooks run long after this function has returned, so they hold a copy of the key and no
    // reference to the document.
    const QString key = document.cllavedocu;
    hooks.enable_modif = [key](MaintenanceForm& form) { requireTyped(form.session, key); };
    // The caller's step is set aside before the member is overwritten; otherwise it would be lost.
    const auto complete = hooks.presalvar;
    hooks.presalvar = [key, complete](MaintenanceForm& form, Row& row) {
        // The lock comes first, so the caller's step works on a document that is locked and still
        // typed. That step may be empty, as it is for both forms built here, and calling an empty
        // std::function would throw.
        lockTypedDocument(form.session, key);
        if (complete)
            complete(form, row);
    };
    // Deleting does not go through presalvar, so it takes the same lock on its own.
    hooks.deleting = [key](MaintenanceForm& form, Row&) { lockTypedDocument(form.session, key); };
    return hooks;
}

/// Runs a rule of the charges over the charge's values; the expense types' list follows when it is loaded again.
template <typename Rule>
void applyCharges(Form& form, DocumentChargesEntry& entry, Rule rule) {
    // Most rules leave the list alone; the combo gets new choices when takeExpenseTypes reports
    // that they were loaded again.
    applyRule(form, rule, [&form, &entry](const Row&) {
        if (entry.takeExpenseTypes())
            form["cconcgasto"].setChoices(choicesOf(entry.expenseTypes()));
    });
}

/// An action that runs one of the charges' rules.
Action charging(const std::shared_ptr<DocumentChargesEntry>& entry, void (DocumentChargesEntry::*rule)(Row&)) {
    // The action takes a plain Form, and a MaintenanceForm is one, so the result serves both as a
    // field's event and as a hook such as shown or enable_nuevo. The copied pointer keeps the
    // entry alive for as long as the action exists.
    return [entry, rule](Form& form) { applyCharges(form, *entry, [&](Row& values) { ((*entry).*rule)(values); }); };
}

/// An action that runs one of the other invoices' rules.
Action invoicing(const std::shared_ptr<OtherInvoicesEntry>& entry, void (OtherInvoicesEntry::*rule)(Row&)) {
    // No list of this form depends on a rule, so applyRule gets no follow-up step here.
    return [entry, rule](Form& form) { applyRule(form, [&](Row& values) { ((*entry).*rule)(values); }); };
}

/// The supplier of an invoice typed or chosen.
void otherSupplierChosen(MaintenanceForm& form, OtherInvoicesEntry& entry) {
    // The rule also receives whether the invoice is new and its stored row, if there is one, so it
    // can tell a changed supplier from one that was already there.
    applyRule(form, [&](Row& values) { entry.enterSupplier(values, form.isNew(), form.row()); });
}

} // namespace

// A code outside the table is returned as it came: "P" gives "VIGENTE PAGOS PARCIALES", while "X"
// gives "X". The table is built on the first call and reused afterwards.
QString documentStateLabel(const QString& cstatdocum) {
    static const std::map<QString, QString> labels{{"D", "DIGITADA"},
                                                   {"V", "VIGENTE SIN PAGOS"},
                                                   {"P", "VIGENTE PAGOS PARCIALES"},
                                                   {"C", "CANCELADA"},
                                                   {"N", "ANULADA"}};
    const auto found = labels.find(cstatdocum);
    return found == labels.end() ? cstatdocum : found->second;
}

// Names start with "hd" because the sub-forms have fields of their own called cnumdocume or
// ccodprovee, and controls are found by name.
Item documentHeading(const HostDocument& document, bool withState) {
    // Unbound and read-only, these fields stay apart from the row being edited. Their values are
    // set when the form is described, so the heading does not follow later changes to the
    // document.
    const auto shown = [](FieldSpec field, const Value& value) { return field.unbound().readOnly().initially(value); };
    return Group("Detalle del Documento",
                 Across{Fields{shown(campo("hdnumdocume", "Número de factura").width(20), document.cnumdocume),
                               Across{shown(campo("hdcodprovee", "Proveedor").width(5), document.ccodprovee),
                                      shown(campo("hdcompania").width(30), document.ccompania)},
                               shown(campo("hdnotadocum", "Notas").width(40), document.cnotadocum)},
                        Fields{shown(fecha("hdfechdocum", "Fecha documento"), document.dfechdocum),
                               shown(fecha("hdfechainic", "Fecha de Inicio"), document.dfechainic),
                               shown(campo("hdcodmoneda", "Moneda").width(4), document.ccodmoneda)},
                        Fields{withState ? Item(shown(campo("hdstatdocum", "Estado").width(24),
                                                      documentStateLabel(document.cstatdocum)))
                                         : Item(),
                               shown(numero("hdmontoneto", "Precio neto", amountMask), document.nmontoneto),
                               shown(numero("hdmontotota", "Precio Total", amountMask), document.nmontotota)}});
}

// The entry is shared by the fields and the hooks, and it outlives this call through their copies
// of the pointer.
Maintenance documentChargesForm(Session& session, const HostDocument& document) {
    auto entry = std::make_shared<DocumentChargesEntry>(session, document);
    Choices distributions;
    // The user sees the kind's screen text, while the row stores its code.
    for (const DistributionKind& kind : distributionKinds())
        distributions.push_back({kind.screen, kind.code});
    // Centre and expense type open when the distribution is "G"; with another code both stay
    // closed, even while the charge is being edited.
    const auto expense = [](Form& form) { return editing(form) && form["ctipodistr"].text() == "G"; };
    const Item fields = Group(
        "Cargo", Fields{combos("ccodicargo", "Tipo de Cargo", choicesOf(entry->kinds()))
                            .newOnly()
                            .onChange(charging(entry, &DocumentChargesEntry::chooseCharge)),
                        numero("nmontocarg", "Monto del Cargo", "9,999,999,999.99").enabledIf([entry](Form& form) {
                            // The entry decides from the values on the screen, so the amount may
                            // open or close as soon as another charge is chosen.
                            return editing(form) && entry->amountTyped(form.values());
                        }),
                        combos("ccodmoneda", "Moneda", choicesOf(subFormCurrencies(session))),
                        combos("ctipodistr", "Tipo de Distribución", distributions)
                            .onChange(charging(entry, &DocumentChargesEntry::chooseDistribution)),
                        combos("ccodcentro", "Centro de costo", choicesOf(entry->centres()))
                            .enabledIf(expense)
                            .onChange(charging(entry, &DocumentChargesEntry::chooseCentre)),
                        combos("cconcgasto", "Tipo de gasto")
                            .enabledIf(expense)
                            .onChange(charging(entry, &DocumentChargesEntry::chooseExpenseType)),
                        Across{campo("ccuentacon", "Cuenta Contable ")
                                   .width(16)
                                   .enabledIf([entry](Form& form) { return editing(form) && entry->accountTyped(); })
                                   .onLeave(charging(entry, &DocumentChargesEntry::chooseExpenseType)),
                               campo("cdescuenta").unbound().readOnly().width(30)}});
    // The final false leaves the state out of the heading. The hooks for modifying and deleting
    // are not given here, because subForm sets its own.
    return subForm(
        {"cpfpcargos", "Detalle de Cargos", "cpcargodoc", {"cllavecarg"}}, document, fields,
        {.ofocnuevo = "ctipodistr",
         .ofocmodif = "ctipodistr",
         .shown = charging(entry, &DocumentChargesEntry::show),
         .enable_nuevo = charging(entry, &DocumentChargesEntry::startNew),
         .valid_salvar = [entry](MaintenanceForm& form, Row& charge) { entry->check(charge, form.isNew()); }},
        false);
}

// Two ticks steer this form, cpagaimpue for an invoice that pays the tax and cafectacos for one
// that affects the products' cost. Each can be changed only while the other is clear, so the user
// has to untick one before ticking the other.
Maintenance otherInvoicesForm(Session& session, const HostDocument& document) {
    auto entry = std::make_shared<OtherInvoicesEntry>(session, document);
    // Read once and copied into the conditions, so the local currency stays the same while the
    // form is open.
    const QString local = entry->localCurrency();
    // When terms are not allowed, the start date, the days to pay and the payment frequency are
    // hidden altogether, not merely closed.
    const bool terms = entry->termsAllowed();
    const auto taxInvoice = [](Form& form) { return form["cpagaimpue"].yes(); };
    const auto toCost = [](Form& form) { return form["cafectacos"].yes(); };
    const Item fields = Group(
        "Detalle de las facturas",
        Across{
            Fields{Across{campo("ccodprovee", "Proveedor")
                              .width(5)
                              .onLeave([entry](Form& form) {
                                  otherSupplierChosen(dynamic_cast<MaintenanceForm&>(form), *entry);
                              })
                              .search([entry](Form& form) {
                                  // Cancelling the search leaves the supplier as it was. A chosen
                                  // one goes through the same rule as a typed one, so the new code
                                  // does not stay on the screen without its rule having run.
                                  if (const std::optional<Row> picked =
                                          lookUp(form.workspace, entry->supplierSearch())) {
                                      form["ccodprovee"].set(picked->text("ccodprovee"));
                                      otherSupplierChosen(dynamic_cast<MaintenanceForm&>(form), *entry);
                                  }
                              }),
                          campo("ccompania").unbound().readOnly().width(30)},
                   campo("cnumdocume", "No. Factura").width(15),
                   combos("ccodmoneda", "Moneda", choicesOf(subFormCurrencies(session)))
                       .enabledIf([taxInvoice](Form& form) { return editing(form) && !taxInvoice(form); })
                       .onChange(invoicing(entry, &OtherInvoicesEntry::chooseCurrency)),
                   numero("ntipocambi", "Tipo de Cambio", amountMask).enabledIf([local](Form& form) {
                       // An invoice in the local currency needs no exchange rate, so the field
                       // opens once another currency is chosen.
                       return editing(form) && !same(form["ccodmoneda"].text(), local);
                   }),
                   numero("nmontotota", "Monto de la Factura", amountMask).enabledIf([taxInvoice](Form& form) {
                       // Total and tax are never open together. With cpagaimpue clear the user
                       // types the invoice's total; once it is ticked, this field and the currency
                       // close and the tax amount opens instead.
                       return editing(form) && !taxInvoice(form);
                   }),
                   numero("nmtoimpues", "Total de impuesto:", amountMask).enabledIf([taxInvoice](Form& form) {
                       return editing(form) && taxInvoice(form);
                   }),
                   descripcion("cnotadocum", "Observaciones").lines(2).width(40)},
            Fields{check_si_no("cafectacos", "Afecta el costo de los productos")
                       .initially("N")
                       .enabledIf([taxInvoice](Form& form) { return editing(form) && !taxInvoice(form); })
                       .onChange(invoicing(entry, &OtherInvoicesEntry::tickCost)),
                   campo("cpartidaar", "Limitado a esta partida:").width(20).enabledIf([toCost](Form& form) {
                       // Limiting the invoice to one tariff heading has a meaning only when its
                       // amount goes to the products' cost, so this field follows the cafectacos
                       // tick.
                       return editing(form) && toCost(form);
                   }),
                   check_si_no("cpagaimpue", "Pagar el impuesto a este proveedor.")
                       .initially("N")
                       .enabledIf([toCost](Form& form) { return editing(form) && !toCost(form); })
                       .onChange(invoicing(entry, &OtherInvoicesEntry::tickTax)),
                   fecha("dfechainic", "Fecha de Inicio").shownIf([terms] { return terms; }),
                   numero("ntotaldias", "Días para pagar", "9,999").shownIf([terms] { return terms; }),
                   numero("nfrecupago", "Frecuencia de Pago", "9,999").shownIf([terms] { return terms; }),
                   descripcion("lblnota").unbound().readOnly().lines(4).width(44).initially(
                       OtherInvoicesEntry::note(false)),
                   Group("Sobre el número de factura:",
                         etiqueta("Se pueden agrupar facturar en una sola cuenta por pagar si se numeran con guiones , "
                                  "\nejemplo    1-1, 1-2 , 1-3 , son todas agrupadas en la factura 1."))}});
    // The heading keeps the state here, since withState is left at its default. New and modified
    // invoices both start at the supplier, on which the other rules build.
    return subForm({"cpfpfacpro", "Facturas de Otros Proveedores", "cpdetprove", {"cllavefact"}}, document, fields,
                   {.ofocnuevo = "ccodprovee",
                    .ofocmodif = "ccodprovee",
                    .shown =
                        [entry](MaintenanceForm& form) {
                            // The entry must know whether a stored invoice is being shown, as the
                            // document may have none. That second argument is why this hook has
                            // its own lambda, whereas startNew fits the common helper.
                            applyRule(form, [&](Row& values) { entry->show(values, form.row().has_value()); });
                        },
                    .enable_nuevo = invoicing(entry, &OtherInvoicesEntry::startNew),
                    .valid_salvar = [entry](MaintenanceForm& form,
                                            Row& invoice) { entry->check(invoice, form.isNew(), form.row()); }});
}

} // namespace nivar
