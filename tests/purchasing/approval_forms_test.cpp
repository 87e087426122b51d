/*
 * Works the approval forms for purchase requests and orders as a user would, marking rows,
 * clicking and answering, then checks the messages, the printed report and the stored status.
 * Documents are created through the purchasing code itself, before the form is opened on them.
 * Answers are queued before the click that asks for them.
 */
#include "core/session_core.h"
#include "forms/grid.h"
#include "purchasing/layouts/purchasing_layouts.h"
#include "purchasing/order_documents.h"
#include "purchasing/ui/purchasing_forms.h"
#include "support/form_scenario.h"

namespace nivar {
namespace {

class ApprovalForms : public FormScenario {
protected:
    ApprovalForms() {
        workspace.add(purchasingForms());
        session.devices->layouts.add(purchasingLayouts());
    }

    // Creates a document with two products, one unit each at the given price, and answers its
    // number. The session's user is swapped while the document is written and put back afterwards,
    // so its author can differ from the user who then works the form.
    QString documentOf(const DocumentKind& kind, const QString& user, int price = 100) {
        const QString signedOn = session.vpbc_codusuario;
        session.vpbc_codusuario = user;
        const QString number = createDocument(
            session, kind,
            {{"ccodprovee", "0001"}, {"ccodmoneda", "001"}, {"dfechasoli", QDate(2027, 1, 15).startOfDay()}});
        for (const char* product : {"7441000000001", "7441000000002"}) {
            DocumentLine line{.cnumproduc = product, .cunimedida = "0001", .ncantidad = 1, .npreciouni = price};
            priceFromPercentage(line);
            saveLine(session, kind, number, line);
        }
        session.vpbc_codusuario = signedOn;
        return number;
    }

    // Sets the mark straight in the cell, without a click; "S" in the seleccion column is what the
    // buttons take as marked.
    void markRow(Form& form, const QString& grid, qsizetype row) {
        form.control<Grid>(grid).setCell(row, "seleccion", "S");
    }
};

TEST_F(ApprovalForms, RequestsAreApprovedWholeAndByProduct) {
    const QString whole = documentOf(requestKind(), "BODEGA");
    const QString parts = documentOf(requestKind(), "BODEGA");
    Form& form = open("cpfpautsol");
    photograph(form);
    EXPECT_EQ(form.control<Grid>("grdSolicitudes").rows().size(), 2);
    EXPECT_EQ(form.control<Grid>("grdDetalles").rows().size(), 2);
    // One product of the second request.
    form.control<Grid>("grdSolicitudes").setCurrentRow(1);
    // An empty action gives the form its turn after the row was changed from code, so that
    // grdDetalles holds the second request's products before one is marked.
    form.act([&] {});
    markRow(form, "grdDetalles", 0);
    user.willAnswer(Answer::Yes);
    click("cmdAproProd");
    EXPECT_THAT(user.told(), Contains(Mentions("Las productos marcadas han sido aprobados con éxito")));
    // One approved product out of two is enough to put the request itself at "A".
    EXPECT_EQ(value("select cstatusord from cpsolicitu where cnumsolici = :n", {{"n", parts}}), "A");
    // The first, whole; its approval is printed.
    markRow(form, "grdSolicitudes", 0);
    user.willAnswer(Answer::Yes);
    click("cmdAceptar");
    EXPECT_THAT(user.told(), Contains(Mentions("Las solicitudes marcadas han sido aprobadas con éxito")));
    // There is a single report after both approvals, with one row for each of the two products of
    // the request approved whole.
    ASSERT_EQ(output.reports.size(), 1u);
    EXPECT_EQ(output.reports.at(0).layout, "cpreaprcom");
    EXPECT_EQ(output.reports.at(0).rows().size(), 2);
    EXPECT_THAT(rows("select cstatuspro from cpdetasoli where cnumsolici = :n", {{"n", whole}}), ElementsAre("A", "A"));
    // Nothing is left to approve. ElementsAre accepts this message alone, so told() must no longer
    // hold those read before.
    click("cmdAceptar");
    EXPECT_THAT(user.told(), ElementsAre(Mentions("No hay solicitudes para aprobar")));
}

TEST_F(ApprovalForms, AnOrderAboveTheLimitIsRefusedBeforeTheQuestion) {
    given("update cpaprorden set nmontomaxi = 300 where ccodigousu = 'ADMIN'");
    // Two lines at 200 make 400, which is above the limit of 300.
    const QString order = documentOf(orderKind(), "BODEGA", 200);
    Form& form = open("cpfpautord");
    photograph(form);
    markRow(form, "grdSolicitudes", 0);
    // No answer is queued here, since the refusal has to come before the question.
    click("cmdAceptar");
    EXPECT_THAT(user.told(), ElementsAre(Mentions("El monto máximo permitido de aprobación de ordenes es de 300.00")));
    // The limit now equals the order's 400, so an amount exactly at the limit must pass.
    given("update cpaprorden set nmontomaxi = 400 where ccodigousu = 'ADMIN'");
    type("{Esc}");
    Form& again = open("cpfpautord");
    markRow(again, "grdSolicitudes", 0);
    user.willAnswer(Answer::Yes);
    click("cmdAceptar");
    EXPECT_EQ(value("select cstatusord from cpordenes where cnumeorden = :n", {{"n", order}}), "A");
}

TEST_F(ApprovalForms, TheUserFilterTakesAnUnpaddedCode) {
    documentOf(requestKind(), "BODEGA");
    documentOf(requestKind(), "ADMIN");
    Form& form = open("cpfpautsol");
    EXPECT_EQ(form.control<Grid>("grdSolicitudes").rows().size(), 2);
    click("chkUsuario");
    form["txtUsuario"].enter("BODEGA");
    EXPECT_EQ(form["txtNomUsuario"].text(), "Esteban Núñez Rojas");
    EXPECT_EQ(form.control<Grid>("grdSolicitudes").rows().size(), 1);
    // An unknown user is emptied without a word, and the list is whole again.
    form["txtUsuario"].enter("NADIE");
    EXPECT_EQ(form["txtUsuario"].text(), "");
    EXPECT_THAT(user.told(), IsEmpty());
    EXPECT_EQ(form.control<Grid>("grdSolicitudes").rows().size(), 2);
}

TEST_F(ApprovalForms, OnlyApproversOpenThem) {
    session.vpbc_codusuario = "CAJERA";
    for (const auto& [name, message] :
         {std::pair{"cpfpautsol", "No posee permisos para la aprobación de solicitudes de compra"},
          std::pair{"cpfpautord", "No posee permisos para la aprobación de órdenes de compra"}}) {
        EXPECT_FALSE(workspace.doform(name)) << name;
        // told() is read on each pass, so each refusal is matched with the message of its own
        // form.
        EXPECT_THAT(user.told(), ElementsAre(Mentions(message)));
    }
}

TEST_F(ApprovalForms, PickingHandsTheMarkedApprovedRequestsOver) {
    const QString request = documentOf(requestKind(), "BODEGA");
    // Picking works on requests that are already approved, so the status is set directly in the
    // table.
    given("update cpsolicitu set cstatusord = 'A'");
    QStringList picked;
    // The callback writes to picked by reference. picked is declared before the form and so
    // outlives it.
    auto form = requestApprovalForm(workspace, [&](const QStringList& numbers) { picked = numbers; });
    show(*form);
    // The picking form has no reject button; findChild answers null when no child bears the name.
    EXPECT_FALSE(form->findChild<QWidget*>("cmdRechazar"));
    // With nothing marked the click only brings a message and the form stays usable, so the next
    // click can hand the request over.
    click("cmdAceptar");
    EXPECT_THAT(user.told(), ElementsAre(Mentions("Debe seleccionar las solicitudes que desea agregar a la orden")));
    markRow(*form, "grdSolicitudes", 0);
    click("cmdAceptar");
    EXPECT_THAT(picked, ElementsAre(request));
}

} // namespace
} // namespace nivar
