#include "purchasing/ui/purchase_document_forms.h"

#include "base/texts.h"
#include "core/currencies.h"
#include "core/session.h"
#include "forms/lookup_dialog.h"
#include "ledger/chart_of_accounts.h"
#include "purchasing/documents/document_charges.h"
#include "purchasing/documents/other_invoices.h"
#include "purchasing/documents/purchase_documents.h"
#include "purchasing/documents/purchase_lines.h"

namespace nivar {
namespace {

constexpr auto amountMask = "9,999,999,999.99";

Choices currencies(Session& session) {
    const Choices choices =
        choicesOf(session.db.query("select cdescmoned, ccodmoneda from comoneda order by cdescmoned"));
    refuseIf(choices.empty(), Message("No existen monedas definidas"));
    return choices;
}

/// The differences between the document's sub-forms that keep a table of their own: the table and the closing.
struct SubForm {
    QString name, caption, tabla;
    QStringList llave;
};

/// A sub-form's description: the document's heading (its state where `withState`) over its fields, its rows only, and
/// writes only while the document is typed, checked again under the document's lock.
Maintenance subForm(const SubForm& kind, const HostDocument& document, const Item& fields, Maintenance hooks,
                    bool withState = true) {
    hooks.name = kind.name;
    hooks.caption = kind.caption;
    hooks.tabla = kind.tabla;
    hooks.llave = kind.llave;
    hooks.filtro = Sql("cllavedocu = :key", {{"key", document.cllavedocu}});
    hooks.body = Down{documentHeading(document, withState), fields};
    hooks.verifica_dups = false;
    hooks.canAdd = hooks.canModify = hooks.canDelete = document.typed();
    const QString key = document.cllavedocu;
    hooks.enable_modif = [key](MaintenanceForm& form) { requireTyped(form.session, key); };
    const auto complete = hooks.presalvar;
    hooks.presalvar = [key, complete](MaintenanceForm& form, Row& row) {
        lockTypedDocument(form.session, key);
        if (complete)
            complete(form, row);
    };
    hooks.deleting = [key](MaintenanceForm& form, Row&) { lockTypedDocument(form.session, key); };
    return hooks;
}

// The charges.

Table chargeKinds(Session& session) {
    return session.db.orSay(stop("{error}", "Error"))
        .query("select cnombcargo, ccodicargo, ctipomonto, nmontocarg from cpotrocarg order by cnombcargo");
}

Table centreExpenses(Session& session, const QString& centre) {
    return session.db.orSay(stop("{error}"))
        .query("select c.cdescgasto, c.cconcgasto, g.ccuentacon from cocentxgas g join cocongasto c "
               "on c.cconcgasto = g.cconcgasto where g.ccodcentro = :centre order by c.cconcgasto",
               {{"centre", centre}});
}

void chargeAccount(Form& form) {
    for (const Row& row : centreExpenses(form.session, form["ccodcentro"].text())) {
        if (same(row.text("cconcgasto"), form["cconcgasto"].text()))
            form["ccuentacon"].set(row.text("ccuentacon"));
    }
    const QString description = accountDescription(form.session, form["ccuentacon"].text(), "Error buscando cuenta");
    if (description.isEmpty())
        form["ccuentacon"].set("");
    form["cdescuenta"].set(description);
}

void chargeCentreChosen(Form& form) {
    const Table expenses = centreExpenses(form.session, form["ccodcentro"].text());
    form["cconcgasto"].setChoices(choicesOf(expenses));
    form["cconcgasto"].set(expenses.empty() ? QString() : expenses.front().text("cconcgasto"));
    chargeAccount(form);
}

void chargeKindChosen(Form& form) {
    if (form["ctipodistr"].text() != "G") {
        form.setValues(Row({{"ccodcentro", " "}, {"cconcgasto", ""}, {"ccuentacon", ""}, {"cdescuenta", ""}}));
        return;
    }
    const Table centres = form.session.db.query("select ccodcentro from cocentcost order by ccodcentro limit 1");
    form["ccodcentro"].set(centres.empty() ? QString() : centres.front().text("ccodcentro"));
    chargeCentreChosen(form);
}

void chargeChosen(Form& form, const Table& kinds) {
    for (const Row& kind : kinds) {
        if (same(kind.text("ccodicargo"), form["ccodicargo"].text()))
            form["nmontocarg"].set(kind.number("nmontocarg"));
    }
}

bool amountTyped(Form& form, const Table& kinds) {
    for (const Row& kind : kinds) {
        if (same(kind.text("ccodicargo"), form["ccodicargo"].text()))
            return kind.text("ctipomonto") == "V";
    }
    return false;
}

// The other suppliers' invoices.

void otherSupplierChosen(MaintenanceForm& form) {
    const QString typed = form["ccodprovee"].text().trimmed();
    if (typed.isEmpty())
        return;
    const std::optional<OtherSupplier> supplier = busca_prov(form.session, typed);
    if (!supplier) {
        form.setValues(Row({{"ccodprovee", ""}, {"ccompania", ""}}));
        return;
    }
    form["ccodprovee"].set(zeroPadded(typed, 4));
    form["ccompania"].set(supplier->ccompania);
    const bool sameSupplier = !form.isNew() && form.row() && same(form.row()->text("ccodprovee"), zeroPadded(typed, 4));
    if (!sameSupplier)
        form.setValues(Row({{"ntotaldias", supplier->days}, {"nfrecupago", supplier->days}}));
}

void invoiceCurrencyChosen(Form& form, const QString& local) {
    if (same(form["ccodmoneda"].text(), local)) {
        form["ntipocambi"].set(1);
        return;
    }
    if (form["ntipocambi"].number() > Decimal(1))
        return;
    const AmountResult rate = prgmtocamb(form.session, {.amount = 1, .from = form["ccodmoneda"].text(), .to = local});
    form["ntipocambi"].set(rate.lok ? rate.nmonto.rounded(2) : Decimal(1));
}

QString invoiceNote(bool toCost) {
    return toCost ? " Nota: El monto de cada factura generará una cuenta por pagar al proveedor actual "
                    " y afectará el costo total de cada artículo , el monto del proveedor del producto "
                    " no se ve afectado."
                  : " Nota: El monto de cada factura generará una cuenta por pagar al proveedor actual "
                    " y rebajará la cuenta por pagar el proveedor original."
                    " Tome en cuenta que no afectará el costo del producto.";
}

} // namespace

QString documentStateLabel(const QString& cstatdocum) {
    static const std::map<QString, QString> labels{{"D", "DIGITADA"},
                                                   {"V", "VIGENTE SIN PAGOS"},
                                                   {"P", "VIGENTE PAGOS PARCIALES"},
                                                   {"C", "CANCELADA"},
                                                   {"N", "ANULADA"}};
    const auto found = labels.find(cstatdocum);
    return found == labels.end() ? cstatdocum : found->second;
}

Item documentHeading(const HostDocument& document, bool withState) {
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

Maintenance documentChargesForm(Session& session, const HostDocument& document) {
    const Table kinds = chargeKinds(session);
    Choices distributions;
    for (const DistributionKind& kind : distributionKinds())
        distributions.push_back({kind.screen, kind.code});
    const auto editing = [](Form& form) { return form.mode() != Mode::Browse; };
    const auto expense = [editing](Form& form) { return editing(form) && form["ctipodistr"].text() == "G"; };
    const Item fields = Group(
        "Cargo",
        Fields{combos("ccodicargo", "Tipo de Cargo", choicesOf(kinds)).newOnly().onChange([kinds](Form& form) {
                   chargeChosen(form, kinds);
               }),
               numero("nmontocarg", "Monto del Cargo", "9,999,999,999.99").enabledIf([kinds, editing](Form& form) {
                   return editing(form) && amountTyped(form, kinds);
               }),
               combos("ccodmoneda", "Moneda", currencies(session)),
               combos("ctipodistr", "Tipo de Distribución", distributions).onChange(chargeKindChosen),
               combos("ccodcentro", "Centro de costo",
                      choicesOf(session.db.orSay(stop("{error}"))
                                    .query("select cdescentro, ccodcentro from cocentcost order by ccodcentro")))
                   .enabledIf(expense)
                   .onChange(chargeCentreChosen),
               combos("cconcgasto", "Tipo de gasto").enabledIf(expense).onChange(chargeAccount),
               Across{campo("ccuentacon", "Cuenta Contable ")
                          .width(16)
                          .enabledIf([editing](Form& form) { return editing(form) && form.session.onOlderSuite(); })
                          .onLeave(chargeAccount),
                      campo("cdescuenta").unbound().readOnly().width(30)}});
    const QString key = document.cllavedocu;
    return subForm({"cpfpcargos", "Detalle de Cargos", "cpcargodoc", {"cllavecarg"}}, document, fields,
                   {.ofocnuevo = "ctipodistr",
                    .ofocmodif = "ctipodistr",
                    .shown =
                        [](MaintenanceForm& form) {
                            if (!form["ccodcentro"].text().trimmed().isEmpty())
                                form["cconcgasto"].setChoices(
                                    choicesOf(centreExpenses(form.session, form["ccodcentro"].text())));
                            ChartOfAccounts chart(form.session);
                            form["cdescuenta"].set(chart.busca_cuenta(form["ccuentacon"].text()));
                        },
                    .enable_nuevo =
                        [kinds](MaintenanceForm& form) {
                            form["ctipodistr"].set("G");
                            if (!kinds.empty())
                                form["ccodicargo"].set(kinds.front().text("ccodicargo"));
                            chargeChosen(form, kinds);
                            chargeKindChosen(form);
                        },
                    .valid_salvar = [key](MaintenanceForm& form,
                                          Row& charge) { completeCharge(form.session, key, charge, form.isNew()); }},
                   false);
}

Maintenance otherInvoicesForm(Session& session, const HostDocument& document) {
    const QString local = getmoneda(session);
    const bool terms = explaining(Message("No se pudo consultar la Base de Datos.", Icon::Information, "CONTROL"), [&] {
        return session.db.fun_traevalor("cpparametr", Sql(), "cmodifotra").text() == "S";
    });
    const auto editing = [](Form& form) { return form.mode() != Mode::Browse; };
    const auto taxInvoice = [](Form& form) { return form["cpagaimpue"].yes(); };
    const auto toCost = [](Form& form) { return form["cafectacos"].yes(); };
    const Lookup suppliers{
        .title = "Buscar proveedor",
        .source = Sql("cpprovedor"),
        .columns = {{"ccodprovee", "Código del proveedor", 120}, {"ccompania", "Descripción del proveedor", 350}},
        .filter = Sql("cactivopro = 'S'")};
    const Item fields = Group(
        "Detalle de las facturas",
        Across{
            Fields{Across{campo("ccodprovee", "Proveedor")
                              .width(5)
                              .onLeave([](Form& form) { otherSupplierChosen(dynamic_cast<MaintenanceForm&>(form)); })
                              .search([suppliers](Form& form) {
                                  if (const std::optional<Row> picked = lookUp(form.workspace, suppliers)) {
                                      form["ccodprovee"].set(picked->text("ccodprovee"));
                                      otherSupplierChosen(dynamic_cast<MaintenanceForm&>(form));
                                  }
                              }),
                          campo("ccompania").unbound().readOnly().width(30)},
                   campo("cnumdocume", "No. Factura").width(15),
                   combos("ccodmoneda", "Moneda", currencies(session))
                       .enabledIf([editing, taxInvoice](Form& form) { return editing(form) && !taxInvoice(form); })
                       .onChange([local](Form& form) { invoiceCurrencyChosen(form, local); }),
                   numero("ntipocambi", "Tipo de Cambio", amountMask).enabledIf([local, editing](Form& form) {
                       return editing(form) && !same(form["ccodmoneda"].text(), local);
                   }),
                   numero("nmontotota", "Monto de la Factura", amountMask).enabledIf([editing, taxInvoice](Form& form) {
                       return editing(form) && !taxInvoice(form);
                   }),
                   numero("nmtoimpues", "Total de impuesto:", amountMask).enabledIf([editing, taxInvoice](Form& form) {
                       return editing(form) && taxInvoice(form);
                   }),
                   descripcion("cnotadocum", "Observaciones").lines(2).width(40)},
            Fields{check_si_no("cafectacos", "Afecta el costo de los productos")
                       .initially("N")
                       .enabledIf([editing, taxInvoice](Form& form) { return editing(form) && !taxInvoice(form); })
                       .onChange([](Form& form) {
                           if (form["cafectacos"].yes())
                               form.setValues(Row({{"cpagaimpue", "N"}, {"nmtoimpues", 0}}));
                           else
                               form["cpartidaar"].set("");
                           form["lblnota"].set(invoiceNote(form["cafectacos"].yes()));
                       }),
                   campo("cpartidaar", "Limitado a esta partida:").width(20).enabledIf([editing, toCost](Form& form) {
                       return editing(form) && toCost(form);
                   }),
                   check_si_no("cpagaimpue", "Pagar el impuesto a este proveedor.")
                       .initially("N")
                       .enabledIf([editing, toCost](Form& form) { return editing(form) && !toCost(form); })
                       .onChange([local](Form& form) {
                           if (form["cpagaimpue"].yes())
                               form.setValues(Row({{"nmontotota", 0},
                                                   {"cafectacos", "N"},
                                                   {"cpartidaar", ""},
                                                   {"ccodmoneda", local},
                                                   {"ntipocambi", 1}}));
                           else
                               form.setValues(Row({{"cpartidaar", ""}, {"nmtoimpues", 0}, {"nmontotota", 0}}));
                       }),
                   fecha("dfechainic", "Fecha de Inicio").shownIf([terms] { return terms; }),
                   numero("ntotaldias", "Días para pagar", "9,999").shownIf([terms] { return terms; }),
                   numero("nfrecupago", "Frecuencia de Pago", "9,999").shownIf([terms] { return terms; }),
                   descripcion("lblnota").unbound().readOnly().lines(4).width(44).initially(invoiceNote(false)),
                   Group("Sobre el número de factura:",
                         etiqueta("Se pueden agrupar facturar en una sola cuenta por pagar si se numeran con guiones , "
                                  "\nejemplo    1-1, 1-2 , 1-3 , son todas agrupadas en la factura 1."))}});
    const OtherInvoiceContext context{.cllavedocu = document.cllavedocu,
                                      .dfechainic = document.dfechainic,
                                      .termsAllowed = terms,
                                      .localCurrency = local};
    return subForm({"cpfpfacpro", "Facturas de Otros Proveedores", "cpdetprove", {"cllavefact"}}, document, fields,
                   {.ofocnuevo = "ccodprovee",
                    .ofocmodif = "ccodprovee",
                    .shown =
                        [](MaintenanceForm& form) {
                            const std::optional<OtherSupplier> supplier =
                                form.row() ? busca_prov(form.session, form["ccodprovee"].text()) : std::nullopt;
                            form["ccompania"].set(supplier ? supplier->ccompania : QString());
                            form["lblnota"].set(invoiceNote(form["cafectacos"].yes()));
                        },
                    .enable_nuevo =
                        [local](MaintenanceForm& form) {
                            form.setValues(Row({{"cafectacos", "N"}, {"cpagaimpue", "N"}, {"ntipocambi", 0}}));
                            form["lblnota"].set(invoiceNote(false));
                            invoiceCurrencyChosen(form, local);
                        },
                    .valid_salvar =
                        [context](MaintenanceForm& form, Row& invoice) {
                            completeOtherInvoice(form.session, context, invoice,
                                                 form.isNew() ? std::nullopt : form.row());
                        }});
}

} // namespace nivar
