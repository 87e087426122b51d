#include "app/all_forms.h"
#include "app/menu/menu.h"
#include "base/texts.h"
#include "forms/grid.h"
#include "forms/maintenance_form.h"
#include "support/form_scenario.h"
#include "support/form_sweep.h"
#include "typed_purchase_document.h"

namespace nivar {
namespace {

/// A window that no bar opens, opened from the registered form that a bar does open, and one of its writes.
struct SubFormWrite {
    QString host;
    QString form;
    QString write;
    /// The installation at which the host offers it; empty for the sample's.
    QString installation = {};
    /// What the host needs before it opens.
    std::function<void()> given = {};
    /// Brings the host, open, to where it opens the window.
    std::function<void(Form& host)> reach = {};
    /// The host's key, or the name of its button, that opens the window.
    QString opens = {};
    /// The write, in the window; what it changes in the business tables is its own.
    std::function<void(Form&)> writes = {};
    /// The window opens beside its host rather than over it.
    bool modeless = false;
};

bool editing(const Form& form) {
    return form.mode() != Mode::Browse;
}

/// The menu's rights as the program reads them, for the sample's administrator: he holds every bar of the back office.
/// Each host is driven by a user who holds its bars and by one who holds none of them, once it stands where it opens
/// its window; each form whose rights the menu is asked for is noted.
class SubFormRights : public FormScenario {
protected:
    SubFormRights() {
        addAllForms(workspace);
        session.menuGrants = [this](Session& asking, const QString& form) {
            asked << form.trimmed().section('.', 0, 0).toLower();
            return holdsMenuRightOf(asking, form);
        };
        user.standingAnswer = Answer::Yes;
    }

    /// The bars that open the form.
    static std::vector<const MenuBar*> barsOpening(const QString& form) {
        std::vector<const MenuBar*> opening;
        const std::function<void(const std::vector<MenuBar>&)> walk = [&](const std::vector<MenuBar>& bars) {
            for (const MenuBar& bar : bars) {
                if ((!bar.form.isEmpty() && same(bar.form, form)) ||
                    (!bar.variant.isEmpty() && same(bar.variant, form)))
                    opening.push_back(&bar);
                walk(bar.bars);
            }
        };
        for (const MenuPad& pad : mainmenu())
            walk(pad.bars);
        return opening;
    }
    static bool opensABar(const QString& form) { return !barsOpening(form).empty(); }
    /// The rights of the bars that open the form.
    static QStringList barRights(const QString& form) {
        QStringList rights;
        for (const MenuBar* bar : barsOpening(form)) {
            if (!bar->right.isEmpty())
                rights << bar->right;
        }
        return rights;
    }

    void takeTheBarsOf(const QString& form) {
        for (const QString& right : barRights(form))
            given("delete from gederefact where ccodigousu = :user and cidopcion = :right",
                  {{"user", session.vpbc_codusuario}, {"right", right}});
    }

    /// A supplier's invoice typed, with a line, a charge and another supplier's invoice for its windows to change.
    void typedPurchaseDocument(Form& form) {
        if (!db.exists("select 1 " + typedPurchaseDocuments)) {
            type("{Ins}");
            form["cnumdocume"].enter("5001");
            form["ccodprovee"].enter("1");
            type("{F2}");
        }
        givePurchaseDocumentRows(session);
        dynamic_cast<MaintenanceForm&>(form).reload();
    }

    std::vector<SubFormWrite> table();

    QStringList asked;
};

std::vector<SubFormWrite> SubFormRights::table() {
    const QString fan = "007441000000040";
    const auto product = [this, fan](Form& form) {
        given("delete from inutilprod where cnumproduc = :code and ccodtipcli = '0003'", {{"code", fan}});
        dynamic_cast<MaintenanceForm&>(form).goTo({{"cnumproduc", fan}});
    };
    const auto recipe = [this] {
        given("update farecetas set cvariaprec = 'S' where cidreceta = 'BEB001'");
        given("delete from inutilprod where cnumproduc = 'BEB001'");
    };
    const auto document = [this](Form& form) { typedPurchaseDocument(form); };
    const auto removes = [this](Form&) { type("{Del}"); };
    const auto changes = [this](const QString& field, const Value& typed) {
        return [this, field, typed](Form& form) {
            type("{F4}");
            if (!editing(form))
                return;
            form[field].enter(typed);
            type("{F2}");
        };
    };
    const auto adds = [this](Values fields) {
        return [this, fields](Form& form) {
            type("{Ins}");
            if (!editing(form))
                return;
            for (const NamedValue& field : fields)
                form[field.name].enter(field.value);
            type("{F2}");
        };
    };
    return {
        {"infpproduc",
         "infputicli",
         "an addition",
         {},
         {},
         product,
         "cmdPrecios",
         adds({{"ccodtipcli", "0003"}, {"nmtoutilid", 40}})},
        {"infpproduc", "infputicli", "a change", {}, {}, product, "cmdPrecios", changes("nmtoutilid", 30)},
        {"infpproduc", "infputicli", "a deletion", {}, {}, product, "cmdPrecios", removes},
        {"fafpfactur",
         "FAFPINFOAS",
         "a change",
         "0374",
         {},
         [this](Form&) { type("{F5}1001{Enter}"); },
         "cmdactuinfo",
         [this](Form& info) {
             type("{F4}");
             if (!editing(info))
                 return;
             info.focus("ctelecelul");
             type("8888-7777{F2}");
         }},
        {"fafpfactur",
         "fafpfavend",
         "an addition",
         {},
         [this] { withQuirk("recordsParticipants"); },
         [this](Form&) { type("{F5}1001{Enter}{F6}7441000000009{Enter}"); },
         "cmd_partvent",
         [this](Form&) { click("cmdAdicionaTodos"); }},
        {"fafpreceta",
         "INFPUTICL1",
         "an addition",
         {},
         recipe,
         {},
         "cmdlistas",
         adds({{"ccodtipcli", "0001"}, {"nmtoutilid", 50}})},
        {"cpfpdocume", "cpfpdetado", "a deletion", {}, {}, document, "cmdDetalle", removes},
        {"cpfpdocume", "cpfpcargos", "a deletion", {}, {}, document, "cmdCargos", removes},
        {"cpfpdocume", "cpfpfacpro", "a deletion", {}, {}, document, "cmdFacturas", removes},
        {"cpfpdocume",
         "cpfpropago",
         "an instalment",
         {},
         {},
         document,
         "cmdPlan",
         [this](Form& plan) {
             click("cmdNuevo");
             plan["dfechaproj"].enter(session.workDate().addDays(30));
             click("cmdNuevo");
             click("cmdProcesar");
         }},
        {"cpfpdocume",
         "cpfpcarord",
         "an order received",
         {},
         [this] {
             given("insert into cpordenes (cnumeorden, ccodprovee, ccodmoneda, ccodigousu, cstatusord, dfechacrea, "
                   "nmontoneto, nmontoimpu, nmontotota) values ('0000000077', '0001', '001', 'ADMIN', 'A', " +
                   sampleDaySql() + ", 400, 52, 452) on conflict do nothing");
             given("insert into cpdetaorde (cnumeorden, nnumlinea, cnumproduc, cdescprodu, cunimedida, ncantidad, "
                   "npreciouni, npreciotot, nmtoimpues, ccodbodega, ccuentacon, ccodoperac) values ('0000000077', 1, "
                   "'007441000000002', 'UNO', '0001', 4, 100, 400, 52, '0001', '1-01-04-001', '00') "
                   "on conflict do nothing");
         },
         document,
         "cmdOrdenes",
         [this](Form& orders) {
             orders.control<Grid>("grdOrdenes").setCell(0, "seleccion", 1);
             click("cmdProcesar");
         }},
        {"infpbodega", "fafpboxusu", "an assignment", {}, {}, {}, "{F6}", [this](Form&) { type("{Space}"); }},
        {"fafpcajas",
         "fafpcjrxca",
         "an assignment",
         {},
         {},
         {},
         "cmdCajeros",
         [this](Form& cashiers) {
             type("{F4}");
             if (!editing(cashiers))
                 return;
             click("chkTodos");
             type("{F2}");
         }},
        {"infpcatpro",
         "infptarimp",
         "an addition",
         {},
         [this] { given("update faparametr set cnuevowsfe = 'S'"); },
         {},
         "Buscacuenta13",
         adds({{"ccodtarimp", "77"}, {"cdescripta", "Tarifa de prueba"}, {"nporcentaj", 7}}),
         true},
    };
}

TEST_F(SubFormRights, AWindowOpenedFromAnotherGrantsWhatThatWindowGrantsUnderTheMenusRights) {
    const QStringList rights = rows("select cidopcion from gederefact where ccodigousu = 'ADMIN'");
    const QString installation = session.vpbc_codiclient;
    QStringList driven;
    for (const SubFormWrite& each : table()) {
        // One who does not hold the host first: a write that goes through leaves nothing for the holder to find.
        for (const bool holds : {false, true}) {
            SCOPED_TRACE((each.host + " opens " + each.form + ", " + each.write +
                          (holds ? ", the host held" : ", the host not held"))
                             .toStdString());
            ASSERT_FALSE(barRights(each.host).isEmpty()) << "a bar with a right opens the host";
            given("delete from gederefact where ccodigousu = 'ADMIN'");
            for (const QString& right : rights)
                given("insert into gederefact (ccodigousu, cidopcion) values ('ADMIN', :right)", {{"right", right}});
            if (!each.installation.isEmpty())
                atInstallation(each.installation);
            if (each.given)
                each.given();
            ASSERT_TRUE(holdsMenuRightOf(session, each.host));
            ASSERT_FALSE(holdsMenuRightOf(session, each.form)) << "no bar opens it";
            Form& host = openOnTheSample(each.host);
            if (each.reach)
                each.reach(host);
            user.told();
            if (!holds)
                takeTheBarsOf(each.host);
            const Table before = businessDigest(db);
            QStringList told;
            const auto write = [&](Form& window) {
                each.writes(window);
                told = user.told();
                driven << each.form;
                window.setMode(Mode::Browse);
                window.close();
            };
            if (each.modeless) {
                click(each.opens);
                const QList<Form*> open = workspace.openForms();
                const auto window = std::ranges::find(open, each.form, &Form::objectName);
                ASSERT_NE(window, open.end()) << "it opens";
                write(**window);
            } else {
                inDialog(each.form, write);
                if (each.opens.startsWith('{'))
                    type(each.opens);
                else
                    click(each.opens);
            }
            const QStringList written = changedTables(before, businessDigest(db));
            if (holds) {
                EXPECT_THAT(told, testing::Not(Contains(Mentions("derecho")))) << told.join('\n').toStdString();
                EXPECT_THAT(written, testing::Not(IsEmpty())) << "the write that the host allows goes through";
            } else {
                EXPECT_THAT(told, Contains(Mentions("derecho")));
                EXPECT_THAT(written, IsEmpty()) << "a write that the host does not allow goes through";
            }
            user.told();
            host.setMode(Mode::Browse);
            ASSERT_TRUE(workspace.closeAll());
            atInstallation(installation);
        }
    }
    // Every window that a registered form opens and that no bar opens is driven here.
    for (const auto& [form, host] : subForms()) {
        EXPECT_TRUE(driven.contains(form)) << form.toStdString() << ", opened from " << host.toStdString();
    }
    // Whatever asked the menu for its rights asked under a form that a bar opens, never under its own name.
    asked.removeDuplicates();
    for (const QString& form : asked) {
        EXPECT_TRUE(opensABar(form)) << form.toStdString()
                                     << " reads its rights under its own name, which no bar opens";
    }
}

} // namespace
} // namespace nivar
