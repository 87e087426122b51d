/*
 * Asks the terms on which a product is rented and returns them as a RentalLine. The accept button
 * runs take, which checks the dates, fills rental and closes the dialog; fafpalquil then hands
 * that value to the caller, or nothing if the dialog was left another way.
 */
#include "sales/ui/rental_dialog.h"

#include "core/session_core.h"
#include "forms/form.h"

namespace nivar {
namespace {

const char* const stateNames[][2] = {{"D", "Disponible"}, {"M", "En mantenimiento"}, {"A", "Alquilado"}};

// An unknown code is shown as it stands: "M" gives "En mantenimiento", while "X" gives "X".
QString stateName(const QString& state) {
    for (const auto& [code, name] : stateNames) {
        if (state == code)
            return name;
    }
    return state;
}

class RentalDialog : public Form {
public:
    RentalDialog(Workspace& workspace, const RentedProduct& product)
        : Form(workspace, "fafpalquil", "Alquiler de productos"), product_(product) {
        // Inside the constructor this name covers the form's own accept, so the button goes
        // through the checks of take first.
        const Action accept = [this] { take(); };
        setBody(Down{Fields{campo("cnombprodu", "Producto").initially(product.cnombprodu).readOnly().wide(),
                            campo("cestadoalq", "Estado").initially(stateName(product.cestadoalq)).readOnly(),
                            campo("ccodproyec", "Proyecto").maxLength(100).wide(),
                            fecha("dfechinici", "Fecha de inicio").initially(session.workDate()),
                            fecha("dfechafina", "Fecha de finalización").initially(session.workDate()),
                            fecha("dfechaentr", "Fecha de entrega").initially(session.workDate())},
                     Buttons{comando("cmdAceptar", "&Aceptar", accept).icon("check-lg").primary(), cancelar()}});
        // The field exists only once the body is set, so the focus comes after it.
        focus("ccodproyec");
    }

    // Filled only by take, and therefore empty unless the terms passed its checks.
    std::optional<RentalLine> rental;

private:
    void take() {
        const QDate first = (*this)["dfechinici"].date(), last = (*this)["dfechafina"].date();
        refuseIf(!first.isValid() || !last.isValid(), "Debe indicar las fechas del alquiler.", "dfechinici");
        // A rental may start and end on the same day: from the 10th to the 10th passes, from the
        // 10th to the 9th is refused.
        refuseIf(last < first, "La fecha de finalización es anterior a la de inicio.", "dfechafina");
        // The line is marked "A", rented, whatever state the product had on opening, and its name
        // is cut to 100 characters.
        rental = RentalLine{.cnumproduc = product_.cnumproduc,
                            .cnombprodu = product_.cnombprodu.left(100),
                            .ccodproyec = (*this)["ccodproyec"].text(),
                            .dfechinici = first,
                            .dfechafina = last,
                            .dfechaentr = (*this)["dfechaentr"].date(),
                            .ccodigousu = session.vpbc_codusuario,
                            .cestadoalq = "A",
                            .cidcliente = product_.cidcliente};
        accept();
    }

    RentedProduct product_;
};

} // namespace

std::optional<RentalLine> fafpalquil(Workspace& workspace, const RentedProduct& product) {
    RentalDialog dialog(workspace, product);
    return dialog.showModal() ? dialog.rental : std::nullopt;
}

} // namespace nivar
