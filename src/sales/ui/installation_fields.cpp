/*
 * Builds the group of extra invoice fields that depends on the installation and the register. A
 * table pairs each field with the quirk that calls for it, and the fields whose quirk applies are
 * kept in table order. The fields' callbacks pass what the cashier enters to the form's invoice
 * entry, and several read their value or enabled state back from its draft. Start values that the
 * entry needs are set here too, once the table has been filtered. When nothing applies, the result
 * is an empty item.
 */
#include "core/errors.h"
#include "core/session.h"
#include "forms/lookup_dialog.h"
#include "registers/register_quirks.h"
#include "sales/entry/code_reading.h"
#include "sales/sales_quirks.h"
#include "sales/ui/entry_dialogs.h"
#include "sales/ui/invoice_form.h"

namespace nivar {
namespace {

NIVAR_QUIRK(readsCards, "0042", "0344");
NIVAR_QUIRK(keepsGuides, "E002", "E031");
NIVAR_QUIRK(findsEmployees, "1543");
/// Installations whose invoice offers "Formato Gráfico", printed on the graphic format.
NIVAR_QUIRK(printsGraphicFormat, "0044");
NIVAR_QUIRK(showsAssociateInformation, "0374");
/// Installations whose invoice offers "Factura Gráfica".
NIVAR_QUIRK(printsGraphicInvoice, "0183");

const char* const amountMask = "999,999,999.99";

/// A field that only those installations show; some go by the beginning of the code.
struct InstallationField {
    // Kept as a reference because installationFields recognises the customer bar code entry by the
    // address of its quirk; a copy would never compare equal.
    const Quirk& quirk;
    // Already built by the time the quirk is tested, so making a field must have no effect that
    // matters where it is not shown.
    Item field;
    // Chooses the test: startsAs when true, fnc_eselcliente when false.
    bool byPrefix = false;
};

/// A text kept with the invoice's references.
FieldSpec reference(InvoiceForm& form, const QString& name, const QString& label, QString InvoiceReferences::*member,
                    int length) {
    // The pointer to member lets this one helper serve every text of InvoiceReferences. The width
    // follows the length up to 18: a text of 12 gets a width of 12, one of 200 a width of 18 while
    // still accepting 200 characters.
    return form.bound(
        campo(name, label).maxLength(length).width(std::min(length, 18)).enabledIf([&form] {
            // Evaluated through the form each time, so the field follows the state of the entry
            // instead of the state at building time.
            return form.entry().entering();
        }),
        [&form, member] { return form.entry().draft().header.references.*member; },
        [&form, member](const Value& typed) { form.entry().header().references.*member = typed.text(); });
}

/// A number of 15 digits, padded with zeros when one is typed.
QString paddedNumber(const QString& text) {
    // Blank text is answered before any padding, so clearing the field clears the number instead
    // of leaving one made of zeros.
    return text.trimmed().isEmpty() ? QString() : paddedProductCode(text);
}

} // namespace

// The callbacks outlive this call. Their reference captures are sound because form and entry are
// themselves references, and so lead to the objects behind them; capturing a plain local of this
// function by reference would leave it dangling. The form and its entry must therefore live as
// long as the fields.
Item installationFields(InvoiceForm& form) {
    Session& session = form.session;
    InvoiceEntry& entry = form.entry();
    // Passed to the fields by value, so each keeps its own copy of the condition.
    const auto entering = [&entry] { return entry.entering(); };
    // Stricter than entering: the contract type is locked while a line is being edited, and opens
    // again once no line is.
    const auto noLineUnderEdit = [&entry] { return entry.entering() && entry.lineState() == LineState::None; };
    // The order of this table is the order on screen. An entry that ends in true is matched by the
    // beginning of the installation's code. One quirk may bring several fields, as
    // keepsClientOrders does with its order numbers, packing list and delivery date.
    const InstallationField fields[] = {
        {readsCards,
         check_si_no("Check_si_no1", "Utiliza el lector", true, false).initially(true).onChange(form.does([&] {
             entry.setCardReader(form["Check_si_no1"].yes());
         }))},
        {roundsCreditCustomers, check_si_no("chkesco", "Cliente es de Crédito", true, false).onChange(form.does([&] {
             entry.setCreditCustomer(form["chkesco"].yes());
         }))},
        {tracksBonus,
         numero("nmontoboni", "Monto de  Bonificación:", amountMask).readOnly().tip("Disponible del Bono Acumulado")},
        {showsMaximumCredit, numero("nmontomaxi", "Monto máximo de crédito:", amountMask).readOnly()},
        {printsLegend, reference(form, "txtComentario", "Leyenda de Factura:", &InvoiceReferences::cgaranfact, 200)},
        {showsSpecialAvailable, numero("txtdisponible", "Disponible:", amountMask).readOnly()},
        {showsLabourCondition, campo("txtcondlabor", "Estado del cliente:").width(10).readOnly()},
        {keepsContracts, combos("codcontrat", "Tipo de Contrato:", choicesOf(entry.lists().contratos))
                             .width(22)
                             .tip("Utilizado para determinar el tipo de contrato de la factura")
                             .enabledIf(noLineUnderEdit)
                             .onChange(form.does([&] { entry.header().codcontrat = form["codcontrat"].text(); }))},
        {keepsContracts, reference(form, "cnumcontrat", "Nº de Contrato:", &InvoiceReferences::cnumcontra, 15)},
        {requesters,
         combos("cmbsolicitante", "Solicitante", choicesOf(entry.lists().solicitantes))
             .width(24)
             .enabledIf([&entry] {
                 // A requester can be chosen for customers who are not associates, and for the
                 // associate number 9999999. With associate 1204 the list is disabled; with
                 // 9999999, or with a client, it is enabled while the invoice is being entered.
                 const InvoiceCustomer& customer = entry.draft().customer;
                 return entry.entering() && !(customer.isAssociate() && customer.cidasociad != "9999999");
             })
             .onChange(form.does([&] { entry.header().references.nidpersona = form["cmbsolicitante"].text(); }))},
        {typesOrdersByHand,
         form.bound(
             campo("numpedidma", "No. Pedido:")
                 .width(16)
                 .digits(15)
                 .tip("Número de pedido digitado manualmente, si se selecciona el número de pedido mediante la "
                      "búsqueda no se tomará en cuenta el valor digitado en este control.")
                 .enabledIf(entering),
             [&entry] { return entry.draft().header.numpedidma; },
             [&entry](const Value& typed) { entry.header().numpedidma = paddedNumber(typed.text()); }),
         true},
        {keepsClientOrders, form.bound(
                                campo("cnumpedid1", "Pedido (Manual)").width(16).enabledIf([&entry] {
                                    // A number can be typed only while the draft has no stored
                                    // order attached.
                                    return entry.entering() && !entry.draft().order;
                                }),
                                [&entry] { return entry.draft().header.references.cnumpedid1; },
                                [&entry](const Value& typed) {
                                    // Repeats the test made for enabling the field: with an order
                                    // attached, the manual number is emptied whatever the text
                                    // holds. The two therefore never stand together after this
                                    // setter runs.
                                    entry.header().references.cnumpedid1 =
                                        entry.draft().order ? QString() : paddedNumber(typed.text());
                                })},
        {keepsClientOrders, reference(form, "cordenclient", "Nº Orden Cliente:", &InvoiceReferences::cordclient, 16)},
        {keepsClientOrders, reference(form, "clistpaque", "Nº Lista Empaque", &InvoiceReferences::clistempaq, 16)},
        {keepsClientOrders, form.bound(
                                fecha("dfechaentr", "Fecha de Entrega").enabledIf(entering),
                                [&entry] { return entry.draft().header.references.dfechaentr; },
                                [&entry](const Value& typed) { entry.header().references.dfechaentr = typed.date(); })},
        {keepsEntityOrders, reference(form, "numorden", "Nº de Orden:", &InvoiceReferences::numordencl, 12)},
        {keepsEntityOrders, reference(form, "txtcedula", "Cédula:", &InvoiceReferences::ccedulajur, 20)},
        {keepsEntityOrders, reference(form, "txtentidad", "Entidad:", &InvoiceReferences::cidentidad, 60)},
        {keepsOrderReferences, reference(form, "txtorden", "#Orden", &InvoiceReferences::cnumeorden, 20), true},
        {keepsOrderReferences, reference(form, "txtpo", "#PO", &InvoiceReferences::cnumeropo, 20), true},
        {keepsOrderReferences, reference(form, "txtgr", "#GR", &InvoiceReferences::cnumerogr, 20), true},
        {keepsOrderReferences, reference(form, "txtadmin", "Admin", &InvoiceReferences::cnombadmin, 30), true},
        {keepsGuides, reference(form, "txtguiaobl", "Nº de Guía o B/L:", &InvoiceReferences::cguia, 200).upperCase()},
        {invoicesKindsOfWork,
         optgroup("optctipofactu", "Tipo Factura",
                  {{"Mantenimiento", "M"}, {"Hora Extraordinaria", "H"}, {"Implementación", "I"}, {"Desarrollo", "D"}})
             .initially("M")
             .enabledIf(entering)
             .onChange(form.does([&] { entry.header().references.ctipofactu = form["optctipofactu"].text(); }))},
        {findsEmployees,
         campo("txtempleado", "Nº Empleado:")
             .maxLength(20)
             .width(14)
             .enabledIf(entering)
             .search(form.does([&] {
                 // Lists only associates that have an employee number, since cidasocia2 is what
                 // the field takes.
                 const Lookup employees{.title = "Buscar empleados",
                                        .source = "asmaestras",
                                        .columns = {{"cidasocia2", "Nº Empleado", 150}, {"cnombrecom", "Nombre", 250}},
                                        .filter = "cidasocia2 <> ''",
                                        .initialOrder = 1};
                 // Closing the search without a choice leaves both the number and the name as they
                 // were.
                 if (const std::optional<Row> row = lookUp(form.workspace, employees)) {
                     form["txtempleado"].set(row->text("cidasocia2"));
                     // Campo2 shows whatever enterEmployee returns for the number. Leaving the
                     // field does the same with typed text, so both ways of entry end in the same
                     // call.
                     form["Campo2"].set(entry.enterEmployee(row->text("cidasocia2")));
                 }
             }))
             .onLeave(form.does([&] { form["Campo2"].set(entry.enterEmployee(form["txtempleado"].text())); }))},
        {findsEmployees, campo("Campo2", "Empleado").readOnly().wide()},
        {settlesLaboratoryOrders,
         form.bound(
             campo("ccodiorden", "Orden de laboratorio:")
                 .width(12)
                 .digits(10)
                 .enabledIf(entering)
                 .search(form.does([&] {
                     // Built at each search, so the filter uses the customer the draft has at that
                     // moment. Only that customer's orders in state N are offered.
                     const Lookup orders{.title = "Buscar órdenes",
                                         .source = "faordenlab o join clientefac c on c.cid = o.cidasociad",
                                         .columns = {{"o.ccodiorden", "No. Orden", 100},
                                                     {"o.cidasociad", "ID del Cliente", 220},
                                                     {"c.cnombre", "Nombre del Cliente", 105},
                                                     {"o.dfechacrea", "Fecha", 65}},
                                         .filter = Sql("o.cidasociad = :c and o.cstatusord = 'N'",
                                                       {{"c", entry.draft().customer.cidasociad}})};
                     // The entry is asked first, so the search does not open when an order may not
                     // be taken.
                     if (entry.mayTakeLaboratoryOrder())
                         if (const std::optional<Row> row = lookUp(form.workspace, orders))
                             entry.enterLaboratoryOrder(row->at(0).text());
                 })),
             [&entry] { return entry.draft().header.ccodiorden; },
             [&entry](const Value& typed) { entry.enterLaboratoryOrder(typed.text()); }),
         true},
        {printsGraphicFormat, check_si_no("chkDesechos", "Formato Gráfico", true, false)
                                  .tip("Para imprimir en formato Gráfico")
                                  .onChange(form.does([&] { entry.header().chkgrafico = form["chkDesechos"].yes(); }))},
        {printsGraphicInvoice, check_si_no("chkfactu", "Factura Gráfica", true, false).onChange(form.does([&] {
             // Sets the same header flag as chkDesechos. The two boxes hang on different quirks,
             // and each writes the flag on its own.
             entry.header().chkgrafico = form["chkfactu"].yes();
         }))},
        {showsAssociateInformation,
         comando("cmdactuinfo", "Información del asociado",
                 [&entry](Form& owner) {
                     // The customer is read when the button is pressed, not when it is built. The
                     // object name of the owning form goes along as the host whose rights apply.
                     const InvoiceCustomer& customer = entry.draft().customer;
                     FAFPINFOAS(owner.workspace, customer.cidasociad, customer.ctipoclien, owner.objectName());
                 })
             .icon("person-vcard")
             .tip("Información del asociado")
             .enabledIf([&entry] { return !entry.draft().customer.cidasociad.trimmed().isEmpty(); })},
        {readsCustomerBarCodes,
         campo("txtbarra", "Código de barras del cliente").width(20).enabledIf(entering).onLeave(form.does([&] {
             // Blank text is ignored, so passing through the empty field does not enter a
             // customer.
             if (!form["txtbarra"].text().trimmed().isEmpty())
                 entry.enterCustomer(form["txtbarra"].text().trimmed());
             // Emptied after each reading, so the next code does not join the last one and leaving
             // the field again does not enter the same customer twice.
             form["txtbarra"].set("");
         }))},
    };
    Items shown;
    for (const InstallationField& extra : fields) {
        // An entry marked byPrefix, such as txtpo, is tested with startsAs; cordenclient, which is
        // not, goes through fnc_eselcliente.
        const bool applies = extra.byPrefix ? session.startsAs(extra.quirk) : session.fnc_eselcliente(extra.quirk);
        // The bar code of a customer is read only at registers that take customers by it.
        if (applies && !(&extra.quirk == &readsCustomerBarCodes && !session.values().vplc_solobarra))
            shown.push_back(extra.field);
    }
    // Depends on a setting of the register and not on a quirk, so it stands outside the table and
    // comes last in the group.
    if (entry.till().prp_desgloce) {
        shown.push_back(check_si_no("chkdesgloce", "Mostrar desgloce en factura", true, false)
                            .initially(true)
                            .enabledIf(entering)
                            .onChange(form.does([&] { entry.header().cdesglofac = form["chkdesgloce"].yes(); })));
        // Matches the box, which starts ticked: without this the header could disagree with the
        // screen until the cashier changed it.
        entry.header().cdesglofac = true;
    }
    // Does the same for Check_si_no1, which also starts ticked: the entry is told of the reader
    // without waiting for a change.
    if (session.fnc_eselcliente(readsCards))
        entry.setCardReader(true);
    // Hands the form a step that copies the special available amount from the entry into
    // txtdisponible, a read-only field with no binding of its own. It is registered whichever
    // fields were kept.
    form.alsoShow([&form, &entry] { form.showValue("txtdisponible", entry.customerDetails().specialAvailable); });
    // Must follow every addition to the list. An installation without extra fields gets no group,
    // and so no empty title.
    return shown.empty() ? Item() : Group("Datos de la instalación", Fields(shown, 5));
}

} // namespace nivar
