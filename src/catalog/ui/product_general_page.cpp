/*
 * Describes the identity strip above the tabs and the general tab as items with small actions and
 * conditions attached. What an installation lacks is either left out as an empty item or built and
 * hidden; code that touches a left-out field must use findField or repeat the same switch. Actions
 * reach other fields by column name, so a change in one box can clear, zero or close its
 * neighbours. Conditions that depend on the installation are settled while the page is built, and
 * the others read the form when asked.
 */
#include "catalog/catalog_quirks.h"
#include "catalog/ui/product_form.h"
#include "core/errors.h"
#include "core/session_core.h"
#include "forms/file_path_dialog.h"
#include "forms/lookup_dialog.h"

#include <QFrame>
#include <QLabel>

namespace nivar {
namespace {

/// Installations that keep the supplier's own code of a product.
NIVAR_QUIRK(showsSupplierProductCode, "0045", "0475");
/// Installations that keep a product's container code, its gallonage and the mechanic it is tied to.
NIVAR_QUIRK(showsContainerCode, "E048");
/// Installations where a product is either on consignment or committed to its supplier, never both.
NIVAR_QUIRK(separatesConsignmentAndCommitment, "0045");
/// Installations whose subsidised products give a percentage a given number of times a day, and name the category type
/// with a colon.
NIVAR_QUIRK(subsidyByPercentage, "0341");
/// Installations whose products may carry a subsidy and belong to a category type.
NIVAR_QUIRK(subsidyOnProducts, "E040", "0341");
/// Installations that call a product's external codes its sub-codes.
NIVAR_QUIRK(namesSubCodes, "0441");
/// Installations whose products may have external codes for invoicing.
NIVAR_QUIRK(keepsExternalCodes, "0489", "0441");
/// Installations that mark a product inactive.
NIVAR_QUIRK(marksInactiveProducts, "E017", "E002");
/// Installations that sell parking through a product.
NIVAR_QUIRK(parkingProducts, "0114");
/// Installations whose restaurant sale always prints some products.
NIVAR_QUIRK(restaurantForcedPrint, "0032");
/// Installations whose subsidised products are validated at the sale.
NIVAR_QUIRK(validatedSubsidy, "0143");
/// Installations whose products are subsidised, have a status and may keep their stock through a log.
NIVAR_QUIRK(productStatuses, "0336");
/// Installations that check who asks for a product and mail it.
NIVAR_QUIRK(requesterByMail, "0101");
/// Installations whose barcodes may carry the sale price.
NIVAR_QUIRK(priceInBarcode, "0445");
/// Installations that mark a product as a service.
NIVAR_QUIRK(serviceProducts, "0450");
/// Installations whose products carry a budget code.
NIVAR_QUIRK(budgetCodes, "E039");
/// Installations whose products name a price list and keep their creation date.
NIVAR_QUIRK(productPriceList, "E002");

/// The item where the installation has it, and nothing elsewhere, so that it leaves no gap.
Item only(bool here, const Item& item) {
    // Where shownIf builds a field and hides it, this leaves the form without the field. The
    // argument is built by the caller in either case, so an item that needs a query should be
    // passed deferred, as the price list is below.
    return here ? item : Item();
}

// Holds in every mode but Browse, for a new product as well as a modified one.
Condition editing() {
    return [](Form& form) { return form.mode() != Mode::Browse; };
}

/// A list of the form's: the first column is shown, the second stored.
FieldSpec list(const QString& column, const QString& label, const Table& rows) {
    // Only the first two columns are passed on, so a table may carry more for other uses, but the
    // text must stay first and the code second.
    return combos(column, label, choicesOf(rows.selected(rows.columns().mid(0, 2))));
}

/// A negative amount is told, and stays for the user to mend.
Action warnIfNegative(const QString& column) {
    // The column name is copied into the action, which runs long after this call has returned.
    // Zero passes and -1 is told; nothing is thrown.
    return [column](Form& form) {
        if (form[column].number() < 0)
            form.session.user.tell({"El monto no puede ser menor a 0", Icon::Stop, "Mensaje del Sistema"});
    };
}

// Runs on leaving the code. The code is normalised and written back first, so the search for a
// duplicate uses the form in which it will be kept.
void checkCode(Form& form) {
    Field& code = form["cnumproduc"];
    code.set(productCode(form.session, code.text()));
    // The refusal is caught here and told, so it does not travel on to whatever called the action.
    try {
        refuseIfProductExists(form.session, code.text());
    } catch (const Refusal& refusal) {
        form.session.user.tell(refusal.message);
        // The refusal is recognised by its title and icon: only "Validar" with a warning empties
        // the code, while others leave it for correction. Rewording that title where the refusal
        // is raised would change what happens here.
        if (refusal.message.title == "Validar" && refusal.message.icon == Icon::Warning)
            code.set("");
    }
}

void takeCategoryDiscount(Form& form) {
    // An existing product keeps its own discount when its category is changed; the category's
    // default is only for new ones.
    if (form.mode() != Mode::New)
        return;
    // No value means the default could not be obtained. The user is told and the discount stays as
    // it was, which is different from a default of zero.
    const std::optional<Decimal> discount = categoryDiscount(form.session, form["ccateprodu"].text());
    if (!discount)
        return form.session.user.tell({"Se produjo una inconsistencia cargardo el Porcentaje por Defecto."});
    form["nporcdescu"].set(*discount);
}

void warnOfStockInOtherUnit(ProductForm& form) {
    const QString code = form["cnumproduc"].text();
    bool held = false;
    // The two wrappers do different work: explaining, inside, ties the message to a failure of the
    // query, and tolerate, outside, lets the form go on after it. A failed query ends here without
    // a warning, because nothing is known about the stock.
    if (!tolerate(form.session, [&] {
            held = explaining({"Se produjo una inconsistencia recuperando las existencias", Icon::Stop, "Control"},
                              [&] { return holdsStockInOtherUnit(form.session, code, form["cunimedida"].text()); });
        }))
        return;
    // Stock in another unit is told at once at ordinary installations. Under strictUnitChange it
    // is told only when met_masdeunabodega answers no. The order of the tests spares that call
    // when no stock is held or the installation is not a strict one.
    if (held && (!form.at(strictUnitChange) || !met_masdeunabodega(form.session, code)))
        form.session.user.tell({"No  puede cambiar la unidad de medida , primero debe sacar las existencias de la "
                                "medida anterior de cada bodega.",
                                Icon::Stop, "Control"});
}

// Without the switch the whole row is left out, the export button included.
Item cabysCode(ProductForm& form) {
    if (!form.switches.cabys)
        return {};
    // The code field is read-only and is filled from this search. Closing the dialog without a
    // choice leaves the code as it was.
    const Action search = [](Form& owner) {
        if (const std::optional<Row> picked = lookUp(owner.workspace, cabysLookup()))
            owner["ccodprohac"].set(picked->text("ccodihacie"));
    };
    // The search is open only while editing, but the export has no such condition and also works
    // while browsing.
    return Across{
        campo("ccodprohac", "Código CABYS").readOnly().width(20),
        comando("btnBuscarCabys", "Buscar código CABYS", search).icon("search").enabledIf(editing()),
        comando("cmdImpExce", {},
                [](Form& owner) { exportProducts(owner.session, dynamic_cast<ProductForm&>(owner).switches.cloud); })
            .icon("file-earmark-spreadsheet")
            .tip("Imprimir reporte a excel")};
}

/// A path chosen with a button, shown beside it and stored at once.
Item pathOf(const QString& column, const QString& label, const QString& shown, const QString& button,
            const QString& tip, const QString& extension, const QString& caption) {
    // Everything is captured by copy, since the action runs after the parameters of pathOf are
    // gone.
    const Action choose = [=](Form& form) {
        // A cancelled dialog gives no path, and both fields keep what they had.
        if (const std::optional<QString> path = frmgetfile(form.workspace, extension, caption)) {
            form[column].set(*path);
            // The photo goes through showPhoto, which writes the path to `lblfoto` and also draws
            // the picture. Any other path only needs its visible field set.
            if (column == "crutafoto")
                dynamic_cast<ProductForm&>(form).showPhoto(*path);
            else
                form[shown].set(*path);
        }
    };
    // Two fields carry one path: a visible one that is not bound to the table, and a hidden one
    // bound to the column. On saving, the form copies `lblfoto` back into `crutafoto`, so for the
    // photo the visible field has the last word.
    return Across{campo(shown, label).unbound().readOnly().wide(),
                  comando(button, "...", choose).icon("folder2-open").tip(tip).enabledIf(editing()),
                  campo(column).readOnly().shownIf([] { return false; })};
}

} // namespace

Item productIdentity(ProductForm& form) {
    // Leaving either name cleans both, so one action serves the two fields.
    const Action clean = [](Form& owner) {
        for (const char* name : {"cnomproduc", "cnomingles"})
            owner[name].set(cleanName(owner[name].text()));
    };
    // The form is the parent and owns the label. The object name is the one showPhoto searches
    // for, and the fixed size is the box it scales the picture into.
    auto* photo = new QLabel(&form);
    photo->setObjectName("ImgAsociado");
    photo->setFixedSize(96, 96);
    photo->setAlignment(Qt::AlignCenter);
    photo->setFrameShape(QFrame::StyledPanel);
    photo->setToolTip("Foto del producto");
    // The supplier and container codes are built everywhere and only hidden, so they can be
    // indexed at any installation. The activity and the tariff heading are left out without their
    // switch, which is why startProduct looks for the activity with findField.
    return Across{
        Fields{campo("cnumproduc", "Código del producto").key().maxLength(15).width(16).onLeave(checkCode),
               campo("cnomproduc", "Nombre del producto").onLeave(clean).wide(),
               campo("cnomingles", "Nombre en inglés").onLeave(clean).wide()},
        Fields{cabysCode(form),
               pathOf("crutapdf", "Documento", "lblpdf", "cmdbuscapdf",
                      "Buscar Ruta del archivo con información adicional", {}, "PDF del producto"),
               pathOf("crutafoto", "Foto del producto", "lblfoto", "CmdBusFoto", "Buscar Ruta de la Foto", "jpg",
                      "Foto del producto"),
               campo("cprodprove", "Cód Proveedor").shownIf(form.shownAt(showsSupplierProductCode)),
               campo("ccodenvase", "Código de Envase").maxLength(10).shownIf(form.shownAt(showsContainerCode)),
               form.switches.activity ? Item(list("ccodacteco", "Act. económica", form.lists.activities)) : Item(),
               form.switches.tariffHeading ? Item(campo("cpartiaran", "Partida arancelaria:").readOnly()) : Item()},
        Item(photo)};
}

TabPage productGeneralPage(ProductForm& form) {
    const ProductLists& lists = form.lists;
    // When modifying, lots and limits are open whatever the stock box says, since that box can be
    // changed only on a new product. On a new product they open once it is ticked.
    const Condition limitsOpen = [](Form& owner) { return owner.mode() == Mode::Modify || owner["cmaneexist"].yes(); };
    const Action stockKept = [](Form& owner) {
        if (owner["cmaneexist"].yes()) {
            owner["nmaxexiste"].set(0);
            owner["nminexiste"].set(0);
        } else {
            // Lot control depends on keeping stock, so it goes off along with it. On a new product
            // limitsOpen then closes the lot box too.
            owner["cexistlote"].set("N");
        }
    };
    // Runs on leaving the minimum, so the maximum has to be filled in first: with a maximum of 0,
    // a minimum of 1 is refused. Equal amounts pass, such as 5 and 5.
    const Action minimumBelowMaximum = [](Form& owner) {
        refuseIf(owner["nminexiste"].number() > owner["nmaxexiste"].number(),
                 {"El mínimo no puede ser mayor al máximo", Icon::None, "Control"});
    };
    // A product that may not be sold keeps no profit, price or variable price. Ticking the box
    // again does not bring the old amounts back.
    const Action salesAllowed = [](Form& owner) {
        if (!owner["cpermventa"].yes())
            owner.setValues({{"nmtoutilid", 0}, {"nprecioven", 0}, {"cvariaprec", "N"}});
    };
    // Makes the action for one box of an exclusive pair; it is used twice with the columns
    // swapped. Ticking one sets the other to "N". This cannot bounce back and forth, as the action
    // does nothing for a box that is not ticked. Where the installation does not separate the two,
    // the action has no effect.
    const auto excludes = [&](const QString& column, const QString& other) {
        return [=, coupled = form.at(separatesConsignmentAndCommitment)](Form& owner) {
            if (coupled && owner[column].yes())
                owner[other].set("N");
        };
    };
    const Condition subsidised = [](Form& owner) { return owner["caplisubsi"].yes(); };
    // Both parts are needed: the installation is settled now, the tick is read each time. At
    // "E040" the subsidy box appears but the percentage and the daily count never do; at "0341"
    // they appear once it is ticked.
    const Condition subsidyShown = [byPercentage = form.at(subsidyByPercentage), subsidised](Form& owner) {
        return byPercentage && subsidised(owner);
    };
    // Unticking hides the two amounts, so they are zeroed to keep a forgotten percentage from
    // being saved unseen.
    const Action clearSubsidy = [](Form& owner) {
        if (!owner["caplisubsi"].yes())
            owner.setValues({{"nporcensub", 0}, {"ncantsubsi", 0}});
    };
    // The monthly maximum is closed when its box is unticked, and is zeroed for the same reason.
    const Action clearMonthly = [](Form& owner) {
        if (!owner["cvalmaxven"].yes())
            owner["nmaxvenmes"].set(0);
    };
    // The sub-code wording can come from the installation or from the switch; either is enough.
    const bool subCodeCaption = form.at(namesSubCodes) || form.switches.subCodes;

    // Some boxes get a control name other than their column through named. The actions and
    // conditions here still use the column, as in `caplisubsi` for the box named Chk_Subsidio, so
    // renaming a control does not disturb them.
    Items boxes{
        check_si_no("cpermventa", "¿Permite ventas?").onChange(salesAllowed).skipTab(),
        check_si_no("cgeneracxp", "¿Producto en consignación. (Genera cuenta por pagar en cada venta)?")
            .onChange(excludes("cgeneracxp", "cgencompro"))
            .skipTab(),
        check_si_no("cgencompro", "Genera compromiso de pago con el proveedor")
            .tip("Parámetro que indica si el producto genera compromiso de pago con el proveedor, no se generará "
                 "cuenta por pagar")
            .onChange(excludes("cgencompro", "cgeneracxp"))
            .shownIf(form.shownAt(separatesConsignmentAndCommitment))
            .skipTab(),
        check_si_no("cmaneexist", "¿Maneja existencia?").newOnly().onChange(stockKept).skipTab(),
        check_si_no("cexistlote", "¿Controla la existencia por lote de mercaderia?").enabledIf(limitsOpen).skipTab(),
        check_si_no("cnumserie", "Pedir número de serie del producto").named("chknumserie").skipTab(),
        check_si_no("cdecimales", "¿Admite decimales en la cantidad?")
            .tip("Cuando se marca significa que se pueden facturar fracciones de un producto, ejemplo 1,5 litros")
            .skipTab(),
        check_si_no("cpermconsu", "¿Permite consumo interno?").skipTab(),
        check_si_no("cveronline", "Mostrar en la web.").skipTab(),
        check_si_no("cprodinact", "Producto Inactivo").shownIf(form.shownAt(marksInactiveProducts)).skipTab(),
        check_si_no("cutiparque", "Producto se utiliza para Parqueos").shownIf(form.shownAt(parkingProducts)).skipTab(),
        check_si_no("cimpreobli", "Impresión obligatoria")
            .tip("Cuando en venta de restaurantes se factura un producto con este parámetro se imprime "
                 "obligatoriamente.")
            .shownIf(form.shownAt(restaurantForcedPrint))
            .skipTab(),
        check_si_no("cvalidsubs", "Producto subsidiado").shownIf(form.shownAt(validatedSubsidy)).skipTab(),
        check_si_no("cprodsubsi", "Producto subsidiado").shownIf(form.shownAt(productStatuses)).skipTab(),
        check_si_no("caplisubsi", "Aplica Subsidio")
            .named("Chk_Subsidio")
            .onChange(clearSubsidy)
            .shownIf(form.shownAt(subsidyOnProducts))
            .skipTab(),
        check_si_no("cvalidsoli", "Valida Solicitante del producto y envía por correo")
            .named("chksolicita")
            .shownIf(form.shownAt(requesterByMail))
            .skipTab(),
        check_si_no("cexibitaco", "Controla existencia por medio de bitácora.")
            .named("chkexisbita")
            .shownIf(form.shownAt(productStatuses))
            .skipTab(),
        check_si_no("cprecbarra", "¿Precio venta en código de barras?").shownIf(form.shownAt(priceInBarcode)).skipTab(),
        check_si_no("cproesserv", "El producto es un servicio.")
            .named("Chk_pro_ser")
            .shownIf(form.shownAt(serviceProducts))
            .skipTab(),
        check_si_no("cligamecan", "Ligado a un mecánico")
            .named("chkligmecan")
            .tip("Este parámetro liga un producto a un mecánico")
            .shownIf(form.shownAt(showsContainerCode))
            .skipTab(),
        form.switches.cafeteria ? Item(check_si_no("ccafeteria", "Producto de cafetería")
                                           .named("chk_cafeteria")
                                           .tip("Determina si es un producto de Cafetería o Comisariato")
                                           .skipTab())
                                : Item(),
        Across{check_si_no("cuticodiex", subCodeCaption ? "Utiliza sub códigos para la facturación"
                                                        : "Utiliza códigos externos para facturación")
                   .tip("Si se marca este check, entonces al código de productos se le podrá asignar n cantidad de "
                        "códigos externos")
                   .shownIf(form.when(form.at(keepsExternalCodes) || form.switches.subCodes))
                   .skipTab(),
               comando("btnRegisCodi", "...", [](Form& owner) { owner.workspace.doform("infpregico"); })
                   .tip("Este botón llama a un formulario para asignar al código del producto sus respectivos "
                        "códigos externos")
                   .shownIf(form.when(form.at(keepsExternalCodes) || form.switches.subCodes))
                   .enabledIf([subCodes = form.switches.subCodes](Form& owner) {
                       // The box must be ticked in both cases. With the sub-code switch the button
                       // then works in any mode; without it the product must be open for
                       // modification, so a new one has to be saved before its codes are assigned.
                       return owner["cuticodiex"].yes() && (subCodes || owner.mode() == Mode::Modify);
                   })},
        form.switches.categoryAccount
            ? Item(check_si_no("ccuentacat", "Utiliza cuenta de ingresos de la categoría de productos")
                       .named("chkccuetacate")
                       .skipTab())
            : Item(),
        form.switches.severalCategories
            ? Item(Across{check_si_no("cusacatpro", "Producto cuenta con más de una categoría")
                              .named("chkcusacatpro")
                              .tip("Seleccione este parámetro para permitir asignar más de una categoría al producto.")
                              .onChange([](Form& owner) {
                                  // Only ticking opens the category form; unticking opens nothing.
                                  // The suite has a form of its own for this, and the button
                                  // beside the box must make the same choice.
                                  if (owner["cusacatpro"].yes())
                                      owner.workspace.doform(owner.session.mirvol ? "infpcatxpr" : "fafpcatxpr");
                              })
                              .skipTab(),
                          comando("btncusacatpro", "...",
                                  [](Form& owner) {
                                      // Opens the same form as the tick, so that the categories
                                      // can be reached again without unticking the box first.
                                      owner.workspace.doform(owner.session.mirvol ? "infpcatxpr" : "fafpcatxpr");
                                  })
                              .tip("Este botón llama a un formulario para asignar al código del producto más de una "
                                   "categoría")
                              .enabledIf([](Form& owner) {
                                  // Needs both an edit in progress and a ticked box; while
                                  // browsing the button stays closed even for a product with
                                  // several categories.
                                  return owner.mode() != Mode::Browse && owner["cusacatpro"].yes();
                              })})
            : Item(),
        form.switches.keepsPrice ? Item(check_si_no("cmanprecve", "Se mantiene precio de venta si el costo baja")
                                            .named("chkcmanprecve")
                                            .skipTab())
                                 : Item(),
    };

    // With several categories allowed, the product type is closed while there is stock: 12 units
    // close it, and 0 or less leave it open. Without that switch it is not restricted by stock.
    // The quantity is read from the form each time.
    const Condition categoryOpen = [several = form.switches.severalCategories](Form& owner) {
        return !several || owner["nexistenci"].number() <= 0;
    };
    // Some actions below capture the form by reference, because they need the lists or the
    // installation test that a plain Form does not offer. This relies on the page not outliving
    // the form it was built for.
    Items values{
        list("ccateprodu", "Tipo de producto", lists.categories).onChange(takeCategoryDiscount).enabledIf(categoryOpen),
        list("cunimedida", "Unidad de medida", lists.units).onChange([&form](Form&) { warnOfStockInOtherUnit(form); }),
        list("ccodprovee", "Proveedor ", lists.suppliers),
        list("ctipoperac", "Tipo Operación", lists.operationTypes),
        form.switches.defaultLine ? Item(list("cidlinea", "Línea a facturar por defecto:", lists.lines)) : Item(),
        only(form.at(subsidyOnProducts),
             list("ccidcatego", form.at(subsidyByPercentage) ? "Tipo de Categoría:" : "Tipo de Categoría",
                  lists.categoryTypes)),
        only(form.at(productStatuses),
             list("cestatuspr", "Estatus", lists.statuses).tip("Seleccione uno de los estatus")),
        only(form.at(budgetCodes), list("ccodpresup", "Cod.Presupuestarios:", lists.budgetCodes)),
        only(form.at(productPriceList), deferred([&form](Form&) {
                 // This table hides the outer lists of the form. It starts empty, so a failed read
                 // gives a field without choices and the page is still built.
                 Table lists;
                 tolerate(form.session, [&] {
                     lists = explaining({"No fue posible cargar el tipo de cliente", Icon::Stop},
                                        [&] { return priceListsByName(form.session); });
                 });
                 return Item(list("ccodlispre", "Lista de precios:", lists));
             })),
        form.switches.tariff
            ? Item(list("ccodtarimp", "Tarifa IVA", lists.tariffs)
                       .tip("Código de tarifa de impuesto del producto. Solo necesario para Facturación Electrónica.")
                       .onChange([&form](Form& owner) {
                           // The tax follows the tariff: choosing one whose `nporcentaj` is 13
                           // writes 13 into `nimpuestos`, which is closed to typing under this
                           // same switch. A blank or unknown tariff leaves the tax as it was.
                           if (const Row* tariff = form.lists.tariffs.find("ccodtarimp", owner["ccodtarimp"].value());
                               tariff && !tariff->text("ccodtarimp").isEmpty())
                               owner["nimpuestos"].set(tariff->number("nporcentaj"));
                       }))
            : Item(),
        numero("nimpuestos", "Impuestos", "999,999.99").notNegative().enabledIf(form.when(!form.switches.tariff)),
        numero("nporcdescu", "% Descuento", "9,999,999,999.9999").notNegative(),
        numero("nexistenci", "Existencia real", "9,999,999,999.9999").newOnly().notNegative(),
        numero("nexisorden", "Exist. en órdenes", "999,999,999,999.99").readOnly(),
        numero("nmaxexiste", "Máximo", "9999999999").notNegative().enabledIf(limitsOpen),
        numero("nminexiste", "Mínimo", "9999999999").notNegative().enabledIf(limitsOpen).onLeave(minimumBelowMaximum),
        campo("clocalizac", "Localización"),
        campo("cnumeserie", "Número de Serie"),
        numero("nmntoestib", "Monto Estiba:", "999,999,999.9999").onLeave(warnIfNegative("nmntoestib")),
        only(form.at(showsContainerCode), numero("ngalonajes", "Galonaje:", "9,999.9999")
                                              .tip("Asignar el galonaje al producto")
                                              .onLeave(warnIfNegative("ngalonajes"))),
        only(
            form.at(limitsMonthlySales),
            Across{check_si_no("cvalmaxven", "Máximo de ventas al mes por asociado:")
                       .named("chk_maximven")
                       .tip("Este parametro valida la cantidad de ventas que se le puede hacer a un producto en un mes")
                       .onChange(clearMonthly)
                       .shownIf(form.shownAt(limitsMonthlySales)),
                   numero("nmaxvenmes", {}, "9999.9999")
                       .enabledIf([](Form& owner) { return owner["cvalmaxven"].yes(); })
                       .shownIf(form.shownAt(limitsMonthlySales))}),
        numero("nporcensub", "Porcentaje por subsidio", "99").shownIf(subsidyShown),
        numero("ncantsubsi", "Cantidad de veces diarias que aplica el subsidio:", "999")
            .named("ncantsub")
            .shownIf(subsidyShown),
        fecha("dfechaprod", "Fecha de Creación").shownIf(form.shownAt(productPriceList)),
        form.switches.xmlUnits
            ? Item(Group("Equivalencia de unidad para compras por XML:",
                         Fields{numero("nunidadori", "Unidad original:", "999").notNegative(),
                                numero("nunidadreg", "Unidad a registrar en compra:", "999").notNegative()}))
            : Item(),
        form.switches.countLocation
            ? Item(comando("cmdTomaFis", "Ubicación del producto para toma física",
                           [](Form& owner) {
                               // The location form is opened only when the product has both a code
                               // and a name; otherwise the button does nothing.
                               if (!owner["cnumproduc"].isEmpty() && !owner["cnomproduc"].isEmpty())
                                   owner.workspace.doform("infpprofis");
                           })
                       .icon("geo-alt"))
            : Item(),
    };
    // The values are laid out in two columns, with the boxes stacked beside them. Items left empty
    // by the installation's switches take no place in either.
    return {"Generales", Across{Fields(values, 2), Down{Items(boxes)}}};
}

} // namespace nivar
