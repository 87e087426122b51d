#pragma once

#include "catalog/products.h"
#include "forms/maintenance_form.h"

namespace nivar {

/// The product form `infpproduc`. Its pages are described in a file each; what they share is here.
class ProductForm : public MaintenanceForm {
public:
    explicit ProductForm(Workspace& workspace);

    /// Moves to the product with that code when there is one; otherwise stays on the first product.
    void openOn(const QString& cnumproduc);

    /// Whether the installation is one of these; inside the suite, by the beginning of the host's code.
    bool at(const Quirk& codes) const;
    Condition shownAt(const Quirk& codes) const;
    /// Shown only under this switch.
    static Condition when(bool shown);

    const ProductSwitches switches;
    const ProductLists lists;
    /// `vpbl_enabled`: whether the profit may be edited in this mode.
    bool profitEditable = false;
    /// `prp_opcion`: "1" the price follows the profit, "2" the profit follows the price.
    QString prp_opcion = "1";

    /// The sale price from the profit, as the form holds them.
    void priceFollowsProfit();
    /// The profit from the sale price, at the installation that types prices.
    void profitFollowsPrice();
    /// Shows the picture of that file, and its path.
    void showPhoto(const QString& path);
    /// Fills the grids and ticks of the product shown.
    void showGrids();

protected:
    void closing() override;

private:
    void startProduct();
    void explainProfit();
    void showStock(const Table& stock);

    /// The sale by loose units of the product shown.
    void showUnitSale(const QString& code);
    void startMode(Mode mode);
    /// Refuses a changed profit, at the installation that leaves it to administrators, once the user who changed it
    /// is no longer one.
    void refuseIfProfitNoLongerAdministrators();
    void check();
    void price(const Row& product);

    ProductSave saveContext() const;
};

Item productIdentity(ProductForm& form);
TabPage productGeneralPage(ProductForm& form);
TabPage productPricePage(ProductForm& form);
TabPage productStockPage(ProductForm& form);
TabPage productCharacteristicsPage(ProductForm& form);
TabPage productRentalsPage(ProductForm& form);
TabPage productParametersPage(ProductForm& form);
TabPage productOperationTypesPage(ProductForm& form);

/// The ticked operation types of the grid.
QStringList tickedOperationTypes(ProductForm& form);

} // namespace nivar
