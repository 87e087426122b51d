/*
 * Runs LegacyImport against DBF files that a Python script writes into the company's folder, then
 * checks the rows stored and the messages told. The fixture's constructor writes the default
 * files, and a test that needs a fault writes them again with its name. The data takes two steps:
 * a load reads the files into tables or refuses them, and an update stores those tables and tells
 * the user what it left out. Supplies go in before recipes, whose ingredients need the products.
 * told() hands over the messages since its last call, so tests also call it to discard earlier
 * ones.
 */
#include "restaurant/legacy_import.h"
#include "support/books.h"
#include "support/child_process.h"
#include "support/scenario.h"

#include <QProcess>

namespace nivar {
namespace {

class LegacyImport_ : public Scenario {
protected:
    // GoogleTest builds the fixture anew for each test, so a test starts from the default files
    // whatever fault an earlier one wrote.
    LegacyImport_() { writeFiles(); }

    /// The files, with one fault when a case of legacy_files.py is named.
    void writeFiles(const QString& fault = {}) {
        // The script's path is relative, so the tests have to run from the directory that holds
        // tests/. The script gets the company's folder and the fault as its two arguments.
        QProcess python;
        python.start("/usr/bin/python3", {"tests/restaurant/legacy_files.py", company.folder().path(), fault});
        // The process has to end before its exit code means anything and before an import reads
        // the files. By default waitForFinished gives up after 30 seconds.
        python.waitForFinished();
        // A script that fails marks the test as failed and shows its own error text. EXPECT lets
        // the test run on, so failures further down may be mere consequences of this one.
        EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    }

    /// As the window imports, with its right.
    LegacyImport import() {
        // Builds a new LegacyImport on each call. What a load found reaches the update through the
        // value that the test passes on, which lets a test change it in between.
        return {session, company.folder().path(), PostingRight{"fafppasar", RightKind::Process, administratorsOnly}};
    }

    /// Every page loaded and written, with the kilo matched to the kilogram of this company.
    void runEveryPage() {
        // The recipes come last because an ingredient whose product is not stored is left out and
        // named.
        runSupplyPages();
        import().updateRecipes(import().loadRecipes());
    }

    /// The pages before the recipes', so that the ingredients' products are there.
    void runSupplyPages() {
        import().updateCategories(import().loadCategories());
        import().updateSuppliers(import().loadSuppliers(), "0001");
        // The loaded supplies carry a table of units beside the products, with the proposed code
        // in nuevo. The update takes the codes from that table, so changing 0012 to 0002 here is
        // what stores product 000000000771001 under unit 0002.
        LegacyImport::Supplies supplies = import().loadSupplies("0001");
        for (qsizetype i = 0; i < supplies.units.size(); ++i)
            if (supplies.units[i].text("nuevo") == "0012")
                supplies.units.set(i, "nuevo", "0002");
        import().updateSupplies(supplies);
    }

    // Gives one row with the totals of seven tables, so that two moments can be compared with a
    // single EXPECT_EQ. Totals show rows added or removed, not values changed in place.
    Table counts() {
        return db.query("select (select count(*) from facatrecet) a, (select count(*) from cpprovedor) b, "
                        "(select count(*) from inproducto) c, (select count(*) from inexistenc) d, "
                        "(select count(*) from farecetas) e, (select count(*) from facodventa) f, "
                        "(select count(*) from faprodrece) g");
    }
};

// Four pages give six messages: categories and suppliers answer with OK alone, while supplies and
// recipes first list what they left out and then say OK. A record left out does not stop its page,
// and the others beside it are stored.
TEST_F(LegacyImport_, EveryPageTakesOverWhatTheFilesHoldAndASecondRunAddsNothing) {
    runEveryPage();
    // XXX is asked for as well, so that a match on two rows also proves that no category was
    // stored under that code.
    EXPECT_THAT(rows("select cidcatrece || ' ' || cdecatrece from facatrecet where cidcatrece in ('ENT', 'PLA', 'XXX') "
                     "order by 1"),
                ElementsAre("ENT Entradas", "PLA Platos del día"));
    // The query also names 0014, 12 and 00123, which must have no row, so a supplier stored under
    // a shorter or longer form of its code would show here. The 0001 that ends each row is the
    // type that runSupplyPages passes to updateSuppliers.
    EXPECT_THAT(rows("select ccodprovee || ' ' || ccompania || ' ' || cdescripci || ' ' || ctipoprove from cpprovedor "
                     "where ccodprovee in ('0012', '0013', '0014', '0015', '12', '00123') order by 1"),
                ElementsAre("0012 Distribuidora Sol Carnes 0001", "0013 Distribuidora Sol. Aceites 0001",
                            "0015 Distribuidora Sol. Verduras 0001"));
    // Product codes are filled with zeros on the left to 15 characters, so 771001 becomes
    // 000000000771001. A product without stock still gets its row in inexistenc, with 0.0000,
    // whereas 771003 and 771005, which lack a location and a unit, are missing from the result.
    EXPECT_THAT(rows("select p.cnumproduc || ' ' || p.cunimedida || ' ' || p.nexistenci || ' ' || p.npreciouni || ' ' "
                     "|| e.ccodbodega || ' ' || e.nexistenci from inproducto p join inexistenc e using (cnumproduc) "
                     "where p.cnumproduc like '000000000771%' collate \"C\" order by 1"),
                ElementsAre("000000000771001 0002 12.0000 2500.0000 0004 12.0000",
                            "000000000771002 0003 0.0000 4000.0000 0004 0.0000"));
    // The query needs no order, since a single row is expected: SOP001 is refused for its sale
    // code, and BOR001 must not be stored either.
    EXPECT_THAT(
        rows("select cidreceta || '|' || cdereceta || '|' || cidcatrece || '|' || nutilidad || '|' || "
             "nprecioven || '|' || nrecalcula from farecetas where cidreceta in ('ENT001', 'SOP001', 'BOR001')"),
        ElementsAre("ENT001|ENSALADA DE POLLO|ENT|30.00|1500.00|0"));
    EXPECT_EQ(value("select cidreceta from facodventa where cidventa = 'EN01'"), "ENT001");
    // PL01 stays with PLA001. The file's SOP001 claims the same code and is therefore left out
    // whole, its ingredient included.
    EXPECT_EQ(value("select cidreceta from facodventa where cidventa = 'PL01'"), "PLA001");
    // An ingredient has a unit of its own, apart from its product's: the 250 of 771001 are in
    // 0015, the code matched to GRAMO, although the product is kept in 0002. The ingredients
    // 771003, 771006 and 771007 of this recipe are left out and named below.
    EXPECT_THAT(rows("select cnumproduc || ' ' || ncantidad || ' ' || cunimedida from faprodrece "
                     "where cidreceta = 'ENT001' order by 1"),
                ElementsAre("000000000771001 250.0000 0015", "000000000771002 0.0500 0003"));

    // The stock entered through the stock rules, with its opening movement at the file's cost.
    EXPECT_THAT(rows("select cnumproduc || ' ' || ccodbodega || ' ' || ctipodocum || ' ' || ncantidad || ' ' || "
                     "npreciouni || ' ' || nexistdesp from inmovinven where cnumproduc like '000000000771%' "
                     "collate \"C\" order by 1"),
                ElementsAre("000000000771001 0004 AJ 12.0000 2500.0000 12.0000"));
    // The opening stock of 12 at 2500 makes an entry of 30000, which has to leave the books in
    // balance.
    expectBooksBalance(db);

    // What was left out is named before the "OK": the products without a location or a unit, the recipe whose sale
    // code is another's, and the ingredients whose unit, recipe or product is not found.
    EXPECT_THAT(user.told(),
                ElementsAre("OK", "OK",
                            "Los registros siguientes no se importaron:\n"
                            "El producto 000000000771003 SIN UBICACION de BSAIN01.DBF: no tiene ubicación.\n"
                            "El producto 000000000771005 SIN UNIDAD de BSAIN01.DBF: no tiene unidad.",
                            "OK",
                            "Los registros siguientes no se importaron:\n"
                            "La receta SOP001 SOPA de BRECET01.DBF: el código de venta PL01 ya está asignado.\n"
                            "El ingrediente 771003 de la receta ENT001 de BRECET02.DBF: el producto "
                            "000000000771003 no existe.\n"
                            "El ingrediente 771006 de la receta ENT001 de BRECET02.DBF: el producto "
                            "000000000771006 no existe.\n"
                            "El ingrediente 771007 de la receta ENT001 de BRECET02.DBF: no tiene unidad.\n"
                            "El ingrediente 771001 de la receta SOP001 de BRECET02.DBF: la receta SOP001 no existe.",
                            "OK"));

    // The totals are taken after the first run, so the comparison measures the second run alone.
    const Table before = counts();
    runEveryPage();
    EXPECT_EQ(counts(), before);
    EXPECT_THAT(user.told(), Contains("OK"));
}

// A recipe that the shop made under a code of the file keeps its header and its ingredients, and is named; a recipe
// that an earlier run stored takes the ingredients that it left out then.
TEST_F(LegacyImport_, OnlyTheRecipesThatTheImportStoredTakeTheFilesIngredients) {
    // The shop's SOP001 goes in before any import. Its name, price and date are compared again at
    // the end, so a header overwritten by the file's recipe would show.
    db.run("insert into farecetas (cidreceta, cdereceta, cidcatrece, nprecioven, dfechacrea) "
           "values ('SOP001', 'SOPA DE LA CASA', 'PLA', 1200, date '2026-11-02')");
    // The shop's recipe has a sale code of its own, SO01. The file's SOP001 asks for PL01, which
    // is taken, yet the message expected below speaks of the existing recipe: that check decides
    // before the one on the sale code.
    db.run("insert into facodventa (cidventa, ctipoprodu, cidreceta) values ('SO01', 'RE', 'SOP001')");
    db.run("insert into faprodrece (cidreceta, cnumproduc, ncantidad, cunimedida, npreciouni, npreciotot, dfechacrea) "
           "values ('SOP001', '000000000771002', 2, '0003', 4000, 8000, date '2026-11-02')");
    runSupplyPages();
    // Discards the messages of the supply pages, so that the lists below hold those of the
    // recipes' page alone.
    user.told();

    // The first run finds no unit for the grams: the chicken stays out of the salad.
    LegacyImport::Recipes withoutGrams = import().loadRecipes();
    // A unit is found by its name in the files, in antes, and its code in nuevo is emptied. An
    // ingredient without a unit is left out, but its recipe is stored all the same.
    for (qsizetype i = 0; i < withoutGrams.units.size(); ++i)
        if (withoutGrams.units[i].text("antes") == "GRAMO")
            withoutGrams.units.set(i, "nuevo", "");
    import().updateRecipes(withoutGrams);
    // ENT001 now stands with one of its two ingredients, which is the state that the next run has
    // to complete.
    EXPECT_THAT(rows("select cnumproduc from faprodrece where cidreceta = 'ENT001' order by 1"),
                ElementsAre("000000000771002"));
    // Discards the first run's messages, so that the last check sees those of the second run.
    user.told();

    import().updateRecipes(import().loadRecipes());
    // The chicken is added, and 771002 appears once: a line that is already there is not doubled.
    EXPECT_THAT(rows("select cnumproduc || ' ' || ncantidad from faprodrece where cidreceta = 'ENT001' order by 1"),
                ElementsAre("000000000771001 250.0000", "000000000771002 0.0500"));
    EXPECT_THAT(rows("select cdereceta || ' ' || nprecioven || ' ' || dfechacrea from farecetas "
                     "where cidreceta = 'SOP001'"),
                ElementsAre("SOPA DE LA CASA 1200.00 2026-11-02"));
    // The shop's line still has its total of 2 x 4000 = 8000, and the 771001 that the file gives
    // to SOP001 has not joined it.
    EXPECT_THAT(rows("select cnumproduc || ' ' || ncantidad || ' ' || npreciotot from faprodrece "
                     "where cidreceta = 'SOP001'"),
                ElementsAre("000000000771002 2.0000 8000.0000"));
    // ENT001 is not among the recipes named, although it exists by now: the first run stored it,
    // so it counts as the import's own. For SOP001 the header and the ingredient are named
    // separately, each with the reason.
    EXPECT_THAT(user.told(),
                ElementsAre("Los registros siguientes no se importaron:\n"
                            "La receta SOP001 SOPA de BRECET01.DBF: ya existe una receta SOP001 creada en el sistema, "
                            "que se deja como está.\n"
                            "El ingrediente 771003 de la receta ENT001 de BRECET02.DBF: el producto "
                            "000000000771003 no existe.\n"
                            "El ingrediente 771006 de la receta ENT001 de BRECET02.DBF: el producto "
                            "000000000771006 no existe.\n"
                            "El ingrediente 771007 de la receta ENT001 de BRECET02.DBF: no tiene unidad.\n"
                            "El ingrediente 771001 de la receta SOP001 de BRECET02.DBF: la receta SOP001 fue creada "
                            "en el sistema y se deja como está.",
                            "OK"));
}

// A recipe of the shop's that stands in history keeps its code there: the file's recipe of that code is not stored.
TEST_F(LegacyImport_, ARecipeInHistoryUnderTheFilesCodeIsNotStoredAgain) {
    // The code is put in fahrecetas and not in farecetas, so a check of the current recipes alone
    // would find ENT001 free and store it.
    db.run("insert into fahrecetas (cidreceta, cdereceta, cidcatrece, dfechacrea) "
           "values ('ENT001', 'ENSALADA VIEJA', 'ENT', date '2025-03-01')");
    runSupplyPages();
    user.told();
    import().updateRecipes(import().loadRecipes());
    // Neither the header, nor the ingredients, nor the sale code EN01 may come in: a recipe that
    // is refused leaves no part of itself behind.
    EXPECT_EQ(value("select count(*) from farecetas where cidreceta = 'ENT001'").integer(), 0);
    EXPECT_EQ(value("select count(*) from faprodrece where cidreceta = 'ENT001'").integer(), 0);
    EXPECT_EQ(value("select count(*) from facodventa where cidventa = 'EN01'").integer(), 0);
    // Mentions looks for this sentence within a longer text, so the other records left out are not
    // checked here.
    EXPECT_THAT(user.told(), ElementsAre(Mentions("La receta ENT001 ENSALADA DE POLLO de BRECET01.DBF: ya existe una "
                                                  "receta ENT001 creada en el sistema, que se deja como está."),
                                         "OK"));
}

// A product named twice in one recipe keeps its first quantity, and the second record is named.
TEST_F(LegacyImport_, AProductNamedTwiceInARecipeKeepsItsFirstQuantityAndTheSecondIsNamed) {
    // These files replace the ones that the constructor wrote, and have to be there before the
    // first load.
    writeFiles("repetido");
    runSupplyPages();
    user.told();
    const LegacyImport::Recipes recipes = import().loadRecipes();
    // The load has already set the repeated record aside, so two ingredients remain. The notice of
    // it travels inside Recipes and is told by updateRecipes.
    EXPECT_EQ(recipes.ingredients.size(), 2);
    import().updateRecipes(recipes);
    EXPECT_THAT(rows("select cnumproduc || ' ' || ncantidad from faprodrece where cidreceta = 'ENT001' order by 1"),
                ElementsAre("000000000771001 250.0000", "000000000771002 0.0500"));
    // The codes are compared once filled to 15 characters: 000771001 becomes 000000000771001,
    // which the recipe already has with 250. The message gives the code as the file writes it and
    // then the full one.
    EXPECT_THAT(user.told(), ElementsAre("Los registros siguientes no se importaron:\n"
                                         "La receta SOP001 SOPA de BRECET01.DBF: el código de venta PL01 ya está "
                                         "asignado.\n"
                                         "El ingrediente 000771001 de la receta ENT001 de BRECET02.DBF: el producto "
                                         "000000000771001 ya figura en la receta, que conserva la cantidad 250.",
                                         "OK"));
}

// A hundred supplies are taken over with their opening stock within the import's limit.
TEST_F(LegacyImport_, AHundredSuppliesEnterWithinTheLimit) {
    writeFiles("cien");
    // Products may be there before the import, so the count and the stock are compared as
    // differences.
    const qint64 before = value("select count(*) from inproducto").integer();
    const Decimal stockBefore = value("select sum(nexistenci) from inproducto").number();
    import().updateCategories(import().loadCategories());
    import().updateSuppliers(import().loadSuppliers(), "0001");
    import().updateSupplies(import().loadSupplies("0001"));
    EXPECT_EQ(value("select count(*) from inproducto").integer() - before, 100);
    // 300 over 100 products is 3 apiece on average. The sum covers the whole table, so a stock
    // changed on an earlier product would show as well.
    EXPECT_EQ(value("select sum(nexistenci) from inproducto").number() - stockBefore, 300);
    expectBooksBalance(db);
}

TEST_F(LegacyImport_, ANegativeCostOrTaxAnOverlongCodeOrAFileThatBeliesItsHeaderIsRefusedNamingIt) {
    // Some messages name the file by its full path, which depends on the test's folder, so their
    // text is put together here.
    const QString products = company.folder().filePath("BSAIN01.DBF");
    // Each pair holds a fault known to the script and the complete message it must give. In codigo
    // the code 7710000000001009 has 16 characters, one over the limit. In corto the header
    // declares 6 records and 1 is stored, and in millones it declares 2147483647, the largest
    // signed 32-bit number, over the same 6, so the count has to be measured against what the file
    // holds.
    const std::vector<std::pair<QString, QString>> cases{
        {"costo", "El registro del producto 000000000771001 POLLO ENTERO de BSAIN02.DBF tiene un costo negativo."},
        {"impuesto",
         "El registro del producto 000000000771001 POLLO ENTERO de BSAIN01.DBF tiene un impuesto negativo."},
        {"codigo", "El registro del producto 7710000000001009 POLLO ENTERO de BSAIN01.DBF tiene un código de más de 15 "
                   "caracteres."},
        {"corto", "El archivo " + products + " no es una tabla dBase válida: declara 6 registros y guarda 1."},
        {"millones",
         "El archivo " + products + " no es una tabla dBase válida: declara 2147483647 registros y guarda 6."},
        {"encabezado", "El archivo " + products +
                           " no es una tabla dBase válida: la longitud de su encabezado no corresponde a sus campos."},
        {"encabezadolargo", "El archivo " + products +
                                " no es una tabla dBase válida: la longitud de su encabezado no "
                                "corresponde a sus campos."},
        {"sincolumna", "El archivo " + products + " no tiene la columna unidad."},
    };
    for (const auto& [fault, refusal] : cases) {
        SCOPED_TRACE(fault.toStdString());
        // The default files go first, so that what the last case spoiled is not still there for
        // the next one.
        writeFiles();
        writeFiles(fault);
        // The refusal has to come from the load itself, before any update is called, and its text
        // is compared whole.
        EXPECT_EQ(refusalInChild(256, [&] { import().loadSupplies("0001"); }), refusal);
    }
}

TEST_F(LegacyImport_, ANumericFieldThatHoldsNoNumberIsRefusedNamingItAndABlankOneIsZero) {
    const QString stock = "El registro del producto 000000000771001 POLLO ENTERO de BSAIN02.DBF tiene en el campo ";
    // A case reads file=field=value. A comma, an exponent, a plus sign or a minus at the end is
    // refused and not interpreted, so 12,50 is never taken for 12.5 or 1250. Limits hold for a
    // field and for the product of two: a cost of 999999999999 passes by itself, but 12 x
    // 999999999999 = 11999999999988 exceeds 9999999999999.99.
    const std::vector<std::pair<QString, QString>> cases{
        {"BSAIN02.DBF=existe=12abc", stock + "existe el valor \"12abc\", que no es un número."},
        {"BSAIN02.DBF=existe=12,50", stock + "existe el valor \"12,50\", que no es un número."},
        {"BSAIN02.DBF=existe=**********", stock + "existe el valor \"**********\", que no es un número."},
        {"BSAIN02.DBF=costo=2500x", stock + "costo el valor \"2500x\", que no es un número."},
        {"BSAIN02.DBF=costo=2.500,00", stock + "costo el valor \"2.500,00\", que no es un número."},
        {"BSAIN02.DBF=costo=25 00", stock + "costo el valor \"25 00\", que no es un número."},
        {"BSAIN02.DBF=existe=1e2", stock + "existe el valor \"1e2\", que no es un número."},
        {"BSAIN02.DBF=existe=9e10", stock + "existe el valor \"9e10\", que no es un número."},
        {"BSAIN02.DBF=costo=+5", stock + "costo el valor \"+5\", que no es un número."},
        {"BSAIN02.DBF=costo=5-", stock + "costo el valor \"5-\", que no es un número."},
        {"BSAIN02.DBF=costo=1.2.3", stock + "costo el valor \"1.2.3\", que no es un número."},
        {"BSAIN02.DBF=existe=999999999999",
         stock + "existe el valor \"999999999999\", que excede el máximo permitido (99999999999.9999)."},
        // The cost fits its column, but not the opening entry's total of the twelve in stock.
        {"BSAIN02.DBF=costo=999999999999",
         "El registro del producto 000000000771001 POLLO ENTERO de BSAIN02.DBF tiene en los campos existe y costo un "
         "costo total de 11999999999988, que excede el máximo permitido (9999999999999.99)."},
        {"BSAIN01.DBF=impvta=13%", "El registro del producto 000000000771001 POLLO ENTERO de BSAIN01.DBF tiene en el "
                                   "campo impvta el valor \"13%\", que no es un número."},
        {"BSAIN01.DBF=impvta=999999", "El registro del producto 000000000771001 POLLO ENTERO de BSAIN01.DBF tiene en "
                                      "el campo impvta el valor \"999999\", que no es un porcentaje de 0 a 100."},
        {"BSAIN01.DBF=impvta=100.01", "El registro del producto 000000000771001 POLLO ENTERO de BSAIN01.DBF tiene en "
                                      "el campo impvta el valor \"100.01\", que no es un porcentaje de 0 a 100."},
    };
    for (const auto& [fault, refusal] : cases) {
        SCOPED_TRACE(fault.toStdString());
        // No default files are written between these cases, so they count on the script to set the
        // other fields afresh: the case on the total cost expects a stock of 12 again, right after
        // the one that made it 999999999999.
        writeFiles("campo=" + fault);
        EXPECT_EQ(refusalOf([&] { import().loadSupplies("0001"); }), refusal);
    }
    writeFiles("campo=BRECET02.DBF=cantidad=0,25");
    EXPECT_EQ(refusalOf([&] { import().loadRecipes(); }), "El registro del ingrediente 771001 de la receta ENT001 de "
                                                          "BRECET02.DBF tiene en el campo cantidad el valor \"0,25\", "
                                                          "que no es un número.");

    // A negative margin, increment or price, and a quantity that a recipe's line does not take, as their forms
    // refuse them: the load is refused, and nothing is imported.
    const QString recipe = "El registro de la receta ENT001 ENSALADA DE POLLO de BRECET01.DBF tiene en el campo ";
    const QString ingredient =
        "El registro del ingrediente 771001 de la receta ENT001 de BRECET02.DBF tiene en el campo cantidad el valor ";
    // A quantity must be above zero, while margin, increment and price may be zero. Extra decimals
    // are refused and not rounded: 30.001 has three where two are allowed, and 0.00001 has five
    // where four are.
    const std::vector<std::pair<QString, QString>> recipeCases{
        {"BRECET01.DBF=utilidad=-50", recipe + "utilidad el valor \"-50\", que no es mayor o igual a cero."},
        {"BRECET01.DBF=porcen_usu=-100", recipe + "porcen_usu el valor \"-100\", que no es mayor o igual a cero."},
        {"BRECET01.DBF=precio_rec=-1.00", recipe + "precio_rec el valor \"-1.00\", que no es mayor o igual a cero."},
        {"BRECET01.DBF=utilidad=30.001", recipe + "utilidad el valor \"30.001\", que tiene más de 2 decimales."},
        {"BRECET02.DBF=cantidad=9999999999999.9",
         ingredient + "\"9999999999999.9\", que excede el máximo permitido (999999999999)."},
        {"BRECET02.DBF=cantidad=-1", ingredient + "\"-1\", que no es mayor a cero."},
        {"BRECET02.DBF=cantidad=0", ingredient + "\"0\", que no es mayor a cero."},
        {"BRECET02.DBF=cantidad=0.00001", ingredient + "\"0.00001\", que tiene más de 4 decimales."},
    };
    for (const auto& [fault, refusal] : recipeCases) {
        SCOPED_TRACE(fault.toStdString());
        writeFiles("campo=" + fault);
        // No supplies have been imported at this point: these checks look at the values in the
        // files, not at the products stored.
        EXPECT_EQ(refusalOf([&] { import().loadRecipes(); }), refusal);
    }
    // The product's util follows the same rule as the recipe's utilidad: zero or more.
    writeFiles("campo=BSAIN01.DBF=util=-50");
    EXPECT_EQ(refusalOf([&] { import().loadSupplies("0001"); }),
              "El registro del producto 000000000771001 POLLO ENTERO de BSAIN01.DBF tiene en el campo util el valor "
              "\"-50\", que no es mayor o igual a cero.");
    // The largest quantity, and the finest, are taken as they stand.
    for (const QString quantity : {"999999999999", "0.0001"}) {
        // Both stand on the edge: 999999999999 is the maximum that the refusal above names, and
        // 0.0001 uses the four decimals allowed.
        writeFiles("campo=BRECET02.DBF=cantidad=" + quantity);
        // Loaded ingredients keep the file's column name and short code, cod_produ 771001, whereas
        // the loaded products below are found by cnumproduc with its 15 characters.
        EXPECT_EQ(import().loadRecipes().ingredients.find("cod_produ", "771001")->number("cantidad"),
                  *Decimal::parse(quantity));
    }

    // A price has a maximum of its own, 9999999999999.99, higher than the one for quantities.
    writeFiles("campo=BRECET01.DBF=precio_rec=99999999999999");
    EXPECT_EQ(refusalOf([&] { import().loadRecipes(); }),
              "El registro de la receta ENT001 ENSALADA DE POLLO de BRECET01.DBF tiene en el campo precio_rec el valor "
              "\"99999999999999\", que excede el máximo permitido (9999999999999.99).");

    // A blank field is no number at all: the product comes with nothing in stock.
    writeFiles("campo=BSAIN02.DBF=existe=");
    // The table is kept in a variable because chicken refers to a row inside it, and a temporary
    // would be gone after the statement.
    const Table products = import().loadSupplies("0001").products;
    const Row& chicken = *products.find("cnumproduc", "000000000771001");
    // A blank counts as zero where a text such as 12abc is refused, and the cost of the same
    // record is kept.
    EXPECT_EQ(chicken.number("nexistenci"), 0);
    EXPECT_EQ(chicken.number("npreciouni"), 2500);

    // The ends of the tax's range, and numbers with a point at either end.
    for (const auto& [fault, column, value] :
         std::vector<std::tuple<QString, QString, QString>>{{"BSAIN01.DBF=impvta=100", "nimpuestos", "100"},
                                                            {"BSAIN01.DBF=impvta=0", "nimpuestos", "0"},
                                                            {"BSAIN01.DBF=impvta=-0", "nimpuestos", "0"},
                                                            {"BSAIN02.DBF=existe=-3.", "nexistenci", "-3"},
                                                            {"BSAIN02.DBF=costo=.5", "npreciouni", "0.5"}}) {
        SCOPED_TRACE(fault.toStdString());
        writeFiles("campo=" + fault);
        const Table loaded = import().loadSupplies("0001").products;
        // Here -3. and .5 are read as -3 and 0.5, and -0 equals 0. A negative stock passes the
        // load, unlike a negative cost or tax.
        EXPECT_EQ(loaded.find("cnumproduc", "000000000771001")->number(column), *Decimal::parse(value));
    }
}

TEST_F(LegacyImport_, TheUnitRuleProposesCodesByName) {
    // Case and a leading blank do not matter, and KIL0, with a zero as its last character, still
    // gives 0012. KG gives another code than Kilo, 0001. The result is a proposal that can be
    // changed before the update, as runSupplyPages does with 0012.
    const std::vector<std::pair<const char*, const char*>> cases{
        {" kilos", "0012"}, {"Kilo", "0012"}, {"KIL0", "0012"},  {"KG", "0001"}, {"cajit", "0004"},
        {"PTES", "0008"},   {"cc", "0014"},   {"GALON", "0011"}, {"", "0001"}};
    // The name is added to the failure text, since the cases share one line of code.
    for (const auto& [name, code] : cases)
        EXPECT_EQ(getuni(name), code) << name;
}

TEST_F(LegacyImport_, AMissingFolderOrFileAndAnEmptyPageAreRefused) {
    EXPECT_EQ(refusalOf([&] { LegacyImport(session, "").loadCategories(); }), "La ruta de los archivos es incorrecta.");
    // The constructor wrote this file, so it is removed while the others stay, and the refusal has
    // to name it by its full path.
    QFile::remove(company.folder().filePath("BSAIN02.DBF"));
    EXPECT_THAT(refusalOf([&] { import().loadSupplies("0001"); }),
                Mentions("En la ruta seleccionada no existe el archivo " + company.folder().filePath("BSAIN02.DBF")));
    // An update that is given nothing must refuse, since an OK would read as a finished import.
    EXPECT_EQ(refusalOf([&] { import().updateRecipes({}); }), "No hay recetas para actualizar.");
    EXPECT_EQ(refusalOf([&] { import().updateSuppliers({}, ""); }), "No hay proveedor para actualizar.");
}

TEST_F(LegacyImport_, AFailedPageLeavesNothing) {
    // The load stays outside the function given to sweepFailures, so the update alone is put to
    // the test, with the same data whenever it is called. import() inside it builds a new
    // LegacyImport, so none is carried over from a failed attempt.
    const LegacyImport::Recipes recipes = import().loadRecipes();
    sweepFailures([&] { import().updateRecipes(recipes); });
    const Table categories = import().loadCategories();
    sweepFailures([&] { import().updateCategories(categories); });
}

} // namespace
} // namespace nivar
