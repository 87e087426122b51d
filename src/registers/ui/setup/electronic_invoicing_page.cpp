/*
 * Builds the electronic invoicing part of the invoicing parameters. If faparametr has no column
 * cconecthac, the result is a single read-only box for consignment. Otherwise the box cconecthac
 * governs a block of options, and a second block holds the folders for the XML files under a
 * condition of its own. The blocks share one History object through the callbacks: showing a row
 * resets it, changing a connectivity option marks it, and the folder block reads it to decide what
 * is visible and which buttons work.
 */
#include "output/devices.h"

#include "core/session_core.h"
#include "registers/ui/setup/parameter_pages.h"
#include <QDir>

namespace nivar::setup {
namespace {

const char* const switchTip = "Si se marca este parametro, se procederá a generar facturas electrónicas que serán "
                              "enviadas al Ministerio de Hacienda";

/// What has happened to the block since the row was shown.
struct History {
    // The value of cconecthac when the row was shown. It keeps the folders in sight after the user
    // clears the box during an edit.
    bool wasConnected = false;
    // Set as soon as the user changes either connectivity option and not taken back when the
    // option is changed back. It goes false again when cconecthac is next set from a row.
    bool optionChanged = false;
};

// Speaks up when the box is ticked and stays silent when it is cleared. It informs and does not
// undo the tick, so the user may go on and save.
void announceActivation(Form& form) {
    if (!form["cconecthac"].yes())
        return;
    form.session.user.inform(
        "Estimado cliente: Para la activación de este parámetro, previo debe de coordinar el cronograma de "
        "implementación de Factura Electrónica\n"
        "con Dornel Innovación.\n"
        "Favor comunicarse con nuestro departamento comercial mediante el correo:  " +
        form.session.settings.text("supplier/sales_email") +
        "\nLa implementación de este proyecto se realiza bajo la asesoría y supervisión del personal especializado de "
        "Dornel Innovación.\n"
        "Muchas gracias. ¡Es un gusto servirles!");
}

/// Once the user has changed either option, exactly one is ticked.
FieldSpec connectivity(const char* column, const char* caption, const char* other, std::shared_ptr<History> history) {
    // The lambda copies the pointers and not the texts, so column and other have to outlive the
    // form, as the string literals passed below do.
    return check_si_no(column, caption).tip(switchTip).onChange([=](Form& form) {
        // The other option takes the opposite value in both directions: ticking cconewenda clears
        // cconedorne, and clearing cconewenda ticks cconedorne.
        form[other].set(yesNo(!form[column].yes()));
        history->optionChanged = true;
    });
}

Item options(std::shared_ptr<History> history) {
    // Settles a row that has both options ticked: cconedorne wins and cconewenda is cleared. A row
    // with neither ticked is left as it is, so the rule of exactly one starts with the user's
    // first change.
    const auto preferDornel = [](Form& form) {
        if (form["cconedorne"].yes())
            form["cconewenda"].set("N");
    };
    return Fields{
        campo("ccedulajur", "Cédula juríduca registrada en Hacienda:")
            .width(24)
            .tip("Aquí debe digitar la cédula jurídica registrada en Ministerio de Hacienda, esta cédula debe "
                 "digitarla sin guiones."),
        Across{connectivity("cconewenda", "Conectividad Wendalira", "cconedorne", history),
               connectivity("cconedorne", "Conectividad Dornel", "cconewenda", history).onSet(preferDornel)},
        check_si_no("cfacturfin", "Enviar facturas electrónicas pendientes de envío")
            .named("chkAplicaProcesoFinal")
            .tip("Cuando este parámetro se marca, todas la facturas que están pendientes de envío se procesarán de "
                 "nuevo a Hacienda. "),
        check_si_no("cactecoxca", "Actividad económica por caja")
            .tip("Si se marca este parámetro se activará la funcionalidad de actividad económica por caja."),
        check_si_no("csiemprenc", "Mantener facturas en contingencia")
            .tip("Si se marca este parámetro toda factura que se encuentre en contingencia y se le realice una "
                 "Anulación o Devolución, se mantendrá en ese estado para poder generar la NC una vez sea liberada."),
        check_si_no("ccodiCabys", "Inclusión de código CABYS")
            .tip("Si se marca este parámetro, se habilitará la opción para incluir el código CABYS a los productos "
                 "para el envió a Hacienda. "),
        check_si_no("cincludato", "Incluir otra referencia en la factura")
            .tip("Si se marca este parámetro, se podrá incluir otro dato adicional en la factura, esto para fines de "
                 "facturación electrónica"),
        check_si_no("cfactconsi", "Emite documento electrónico para ventas en consignación")
            .named("chk_cfactconsi")
            .tip("Si se marca este parámetro, la factura en consignación se enviará a Hacienda."),
        check_si_no("cusredonfe", "Usa redondeo parametrizado en facturación electrónica")
            .named("chk_cusredonfe")
            .tip("Si se marca este parámetro, se usará el rendondeo parametrizado en el sistema para facturación "
                 "electrónica"),
        campo("ccodrefere", "Código de refenrecia por defecto (para notas de crédito electrónicas):")
            .named("txtRefer")
            .readOnly(),
    };
}

// One line of the folder block: a read-only path and the button that fills it. As in connectivity,
// column is captured as a pointer and has to be a literal.
Item folder(const char* column, const char* label, const char* box, const char* button,
            std::shared_ptr<History> history) {
    const auto pick = [column](Form& form) {
        // The dialog starts at the folder from the settings, or at the user's home when none is
        // set, and not at the path now in the field.
        const QString start = form.session.settings.text("electronic_invoice/folder", QDir::homePath());
        const QString path = form.session.devices->dialogs->chooseFolder(start, "Buscar un Subdirectorio");
        // An empty result, as when the dialog is cancelled, leaves the earlier path in place.
        if (!path.isEmpty())
            form[column].set(path);
    };
    // The tip goes on the label, which has to exist first; that is why it is set when the field
    // gets a value and not while the field is described.
    const auto explainLabel = [column](Form& form) {
        form[column].label()->setToolTip("Ruta en donde se guardarán los XML de facturación electrónica.");
    };
    // The button needs an edit in which neither connectivity option has been changed, so after a
    // switch the paths stay fixed until a row is shown again. Its visibility follows the field, so
    // that no button is left beside a hidden path.
    return Across{
        campo(column, label)
            .named(box)
            .readOnly()
            .wide()
            .onSet(explainLabel)
            .tip("Aquí se muestra la ruta en donde se guardan los archivos XML generados de facturación electrónica."),
        searchButton(button,
                     "Seleccionar una ruta para guardar los archivos XML de facturación electrónica, solamente esto "
                     "aplica cuando el parámetro de conectividad Dornel esté marcado. ",
                     pick)
            .icon("folder2-open")
            .enabledIf([history](Form& form) { return editing(form) && !history->optionChanged; })
            .shownIf([column](Form& form) { return form[column].isShown(); })};
}

Item folders(std::shared_ptr<History> history) {
    // The folders need cconedorne and a connection that is on now or was on when the row was
    // shown. If a connected row has cconecthac cleared, the options disappear but the folders
    // stay; if the row was not connected, both go.
    const auto inUse = [history](Form& form) {
        return form["cconedorne"].yes() && (form["cconecthac"].yes() || history->wasConnected);
    };
    return shownIf(
        inUse,
        Fields{
            folder("crutaxmlss", "Ruta para salvar documentos XML facturación electrónica:", "txtrutaXML", "btnRutaXML",
                   history),
            folder("crutxmldes", "Ruta documentos XML enviados de facturación electrónica:", "txtrutaXML2", "btnRuta2",
                   history),
            folder("crutxmlres", "Ruta para salvar documentos XML de respuesta:", "txtrutaxml3", "btnRuta3", history),
        });
}

} // namespace

Item electronicInvoicingPage(Session& session) {
    // Made first because both ways out use it: read-only and alone without the column, or beside
    // the connection box with it.
    const FieldSpec consignment =
        check_si_no("clogicasie", "Habilitar facturación en consignación").named("chk_clogicasie");
    if (!session.catalogue.fnc_existecampotabla("faparametr", "cconecthac"))
        return consignment.readOnly();
    // Each call makes its own object, so two pages do not share their history. The callbacks hold
    // it by shared pointer and keep it alive after this function returns.
    const auto history = std::make_shared<History>();
    // Setting the box from a row replaces the whole History: wasConnected takes the box's value
    // and optionChanged falls back to its default, false.
    return Down{Across{check_si_no("cconecthac", "Conectividad con Hacienda")
                           .optional()
                           .tip(switchTip)
                           .onChange(announceActivation)
                           .onSet([history](Form& form) { *history = {form["cconecthac"].yes()}; }),
                       consignment},
                shownIf(ticked("cconecthac"), options(history)), folders(history)};
}

} // namespace nivar::setup
