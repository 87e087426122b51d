#include "purchasing/documents/sub_products.h"

#include "core/installations.h"
#include "core/session_core.h"
#include "sales/posting/supplier_payables.h"

namespace nivar {
namespace {

/// The installation whose products may carry sub-product codes.
NIVAR_QUIRK(usesSubProducts, "0336");

/// The routines answer a status ("1" when they worked) and a message in the columns `cestado` and `cmensaje` of their
/// first row, beside what they give. A failed call says `failure`; a status other than "1" says the routine's message.
Row answerOf(Session& session, const QString& routine, const std::vector<Value>& arguments, const QString& failure) {
    const Table rows = session.db.orSay(stop(failure)).call(routine, arguments);
    refuseIf(rows.empty(), stop(failure));
    const Row& answer = rows.front();
    if (answer.has("cestado") && answer.text("cestado") != "1")
        throw Refusal(answer.text("cmensaje").trimmed(), Icon::Stop);
    return answer;
}

const QString readFailure = "Inconsistencia la consultar datos.";

} // namespace

const char* const SubProducts::externalCode = "USP_SEL_Facturacion_ValidacionCodigoExterno";
const char* const SubProducts::keyForm = "USP_SEL_Raziz_NuevLogLlavDocu_Filter";
const char* const SubProducts::parentQuantity = "USP_SEL_Raziz_CantProdPadre_Filter";

std::optional<SubProducts> SubProducts::probe(Session& session) {
    if (!session.fnc_eselcliente(usesSubProducts))
        return std::nullopt;
    for (const char* routine : {externalCode, keyForm, parentQuantity}) {
        if (!session.catalogue.fnc_existeusp(routine))
            return std::nullopt;
    }
    SubProducts subProducts(session);
    // `met_cambiostamanollave`: a failure keeps the shorter key, as the routine's refusal does.
    try {
        subProducts.longKeys_ = answerOf(session, keyForm, {}, readFailure).text("respuesta") == "S";
    } catch (const Refusal& refusal) {
        session.user.tell(refusal.message);
    }
    return subProducts;
}

QString SubProducts::parentOf(const QString& code) const {
    const Row answer =
        answerOf(*session_, externalCode, {code, "N"}, "Inconsistencia al buscar el código del producto padre.");
    const QString parent = answer.text("cnumproduc").trimmed();
    return answer.text("aplica") == "S" && !parent.isEmpty() ? parent : code;
}

Decimal SubProducts::quantityOnDocument(const QString& cnumdocume, const QString& ccodprovee, const QString& cnumproduc,
                                        const QString& cdescprodu, const QString& clote) const {
    const QString line = payableKey(cnumdocume.trimmed(), ccodprovee, longKeys_ ? 20 : 15) + cnumproduc.trimmed();
    return answerOf(*session_, parentQuantity, {line, cdescprodu, clote}, readFailure).number("ncantidad");
}

QString parentAlreadyListed(const QString& parentName) {
    return "El producto que desea añadir presenta código de sub producto y ya su producto padre (" + parentName +
           ") está en la lista de compra.\nSolo se debe modificar la cantidad existente de dicho producto padre.";
}

} // namespace nivar
