#include "forms/report_form.h"
#include "reports/layouts/report_layouts.h"
#include "reports/ui/report_forms.h"
#include "support/form_scenario.h"

namespace nivar {
namespace {

/// The warehouses of the sample company: "Tienda" (0001) and "Bodega central" (0002), both the administrator's, and
/// "Bodega de consignación" (0003), nobody's; with the month of taxes that the tax report needs to open.
class WarehouseLists : public FormScenario {
protected:
    WarehouseLists() {
        givenScript("tests/reports/taxes_month.sql");
        workspace.add(reportForms());
        session.devices->layouts.add(reportLayouts());
    }
    /// The screen's "Bodega" list as "caption=value", with only that quirk switched on.
    QStringList listed(const QString& screen, const QString& quirk) {
        session.quirks = {};
        if (!quirk.isEmpty())
            withQuirk(quirk);
        Form* form = workspace.doform(screen);
        if (!form)
            return {"not opened"};
        QStringList shown;
        for (const Choice& choice : (*form)["ccodbodega"].rules().choices)
            shown += choice.caption + "=" + choice.value.text();
        form->close();
        return shown;
    }
    /// What the user was told, each message's text and, but for a warning, its icon.
    QStringList told() {
        QStringList texts;
        for (const Message& message : user.messages)
            texts += message.icon == Icon::Warning
                         ? message.text
                         : message.text + (message.icon == Icon::Stop ? " (stop)" : " (other)");
        user.messages.clear();
        return texts;
    }
};

struct Listed {
    QString screen;
    QString quirk;
    QStringList shown;
};

TEST_F(WarehouseLists, EachReportKeepsItsFirstEntryOrderAndWords) {
    const QStringList byName{"Bodega central=0002", "Bodega de consignación=0003", "Tienda=0001"};
    const QStringList byCode{"Tienda=0001", "Bodega central=0002", "Bodega de consignación=0003"};
    const std::vector<Listed> cases{
        {"inreexiste", {}, QStringList{"TODAS="} + byName},
        {"inreexiste", "stockByBudget", {"Bodega central=0002", "Tienda=0001"}},
        {"inrevaluac", {}, byName},
        {"inrevaluac", "stockByBudget", {"Bodega central=0002", "Tienda=0001"}},
        {"inrerotaci", {}, QStringList{"Todos="} + byName},
        {"inreprecio", {}, QStringList{"Todas="} + byCode},
        {"inremovinv",
         {},
         {"TODAS=", "Bodega central 0002=0002", "Bodega de consignación 0003=0003", "Tienda 0001=0001"}},
        {"inremovinv", "movementsByService", {"Bodega central 0002=0002", "Tienda 0001=0001"}},
        {"fareventas", {}, QStringList{"Todas="} + byCode},
        {"farevencon", {}, QStringList{"Todas="} + byCode},
        {"fareimpues", "taxByWarehouseClass", {"Inventario propio=01", "Inventario en consignación=02"}},
    };
    for (const Listed& listing : cases) {
        SCOPED_TRACE((listing.screen + " " + listing.quirk).toStdString());
        EXPECT_EQ(listed(listing.screen, listing.quirk), listing.shown);
    }
    // The lists read without an order: every warehouse, after their first entry.
    const auto unordered = [&](const QString& screen, const QString& first, const QStringList& shown) {
        SCOPED_TRACE(screen.toStdString());
        QStringList listing = listed(screen, {});
        ASSERT_FALSE(listing.isEmpty());
        EXPECT_EQ(listing.takeFirst(), first);
        EXPECT_THAT(listing, testing::UnorderedElementsAreArray(shown));
    };
    unordered("fareimpues", "Todas=", byName);
    unordered("inrecompra", "Todos= ", byName);
    unordered("cpredocume",
              "Todos= ", {"Tienda 0001=0001", "Bodega central 0002=0002", "Bodega de consignación 0003=0003"});
}

struct WithoutWarehouses {
    QString screen;
    QString quirk;
    /// The list, or "not opened"; and what the user was told.
    QStringList shown;
    QStringList told;
};

TEST_F(WarehouseLists, WithoutWarehousesEachReportTellsOrRefusesInItsOwnWords) {
    given("delete from inbodegas");
    const std::vector<WithoutWarehouses> cases{
        {"inreexiste", {}, {"not opened"}, {"No han sido definidas las bodegas"}},
        {"inreexiste", "stockByBudget", {"not opened"}, {"No han sido definidas las bodegas"}},
        {"inrevaluac", {}, {}, {"No han sido definidas las bodegas"}},
        {"inrerotaci", {}, {"Todos="}, {"No han sido definidas las bodegas"}},
        {"inreprecio", {}, {"Todas="}, {"No han sido definidas las bodegas"}},
        {"inremovinv", {}, {}, {"No han sido definidas las bodegas"}},
        {"inremovinv", "movementsByService", {}, {"No han sido definidas las bodegas"}},
        {"fareventas", {}, {}, {"No han sido definidas las bodegas"}},
        {"fareimpues", {}, {"not opened"}, {"No han sido definidas las bodegas"}},
        {"inrecompra", {}, {"Todos= "}, {"No han sido definidas las bodegas"}},
        {"cpredocume", {}, {"Todos= "}, {"No han sido definidas las bodegas"}},
    };
    for (const WithoutWarehouses& listing : cases) {
        SCOPED_TRACE((listing.screen + " " + listing.quirk).toStdString());
        user.messages.clear();
        EXPECT_EQ(listed(listing.screen, listing.quirk), listing.shown);
        EXPECT_EQ(told(), listing.told);
    }
    // The classes' routine lists none.
    given("create or replace function usp_sel_fac_seleccionbodegas_filter() returns table (cdescripci varchar, "
          "cclasebod varchar) language sql stable as $$ select 'x'::varchar, 'x'::varchar where false $$");
    user.messages.clear();
    EXPECT_EQ(listed("fareimpues", "taxByWarehouseClass"), QStringList{"not opened"});
    EXPECT_THAT(told(), ElementsAre("No se pudieron obtener las bodegas (stop)"));
}

// A list read in the reports' way tells the failure's own text after the database's words; the sales report's and
// the movements' tell only the database's.
TEST_F(WarehouseLists, AFailedReadOfTheStocksListTellsItsError) {
    given("alter table inbodegas rename to inbodegas_gone");
    EXPECT_EQ(listed("inreexiste", {}), QStringList{"not opened"});
    EXPECT_THAT(told(), ElementsAre(BeginsWith("La base de datos no tiene la estructura que el sistema espera."),
                                    "relation \"inbodegas\" does not exist (stop)"));
}

TEST_F(WarehouseLists, AFailedReadOfTheSalesListTellsOnlyTheDatabasesWords) {
    given("alter table inbodegas rename to inbodegas_gone");
    EXPECT_EQ(listed("fareventas", {}), QStringList{"not opened"});
    EXPECT_THAT(told(), ElementsAre(BeginsWith("La base de datos no tiene la estructura que el sistema espera.")));
}

// A screen that a failed read leaves unopened frees what it had made once: the next screen opens on a sound heap and
// tells its own failure.
TEST_F(WarehouseLists, AScreenThatAFailedReadLeavesUnopenedSparesTheNext) {
    given("alter table inbodegas rename to inbodegas_gone");
    EXPECT_EQ(listed("inremovinv", {}), QStringList{"not opened"});
    user.messages.clear();
    EXPECT_EQ(listed("fareventas", {}), QStringList{"not opened"});
    EXPECT_THAT(told(), ElementsAre(BeginsWith("La base de datos no tiene la estructura que el sistema espera.")));
}

} // namespace
} // namespace nivar
