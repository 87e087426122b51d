#include "app/menu/menu.h"
#include "core/session.h"

namespace nivar {
namespace {

using Bars = std::vector<MenuBar>;

const MenuBar separator;

/// The installation whose menu opens "infptipcl2" in place of "infptipcli".
NIVAR_QUIRK(infptipcl2Form, "0336");
/// The installation whose menu opens "fafpfacpaq" in place of "fafpfactur".
NIVAR_QUIRK(fafpfacpaqForm, "0114");
/// The installation whose menu opens "cpfpcomisK" in place of "cpfpcomisi".
NIVAR_QUIRK(cpfpcomisKForm, "K001");
/// Installations whose menu offers "Categoría de Productos".
NIVAR_QUIRK(infpcatprdBar, "E040", "0341");
/// Installations whose menu offers "Asignación de líneas de crédito a clientes \ asociados".
NIVAR_QUIRK(fafplinasoBar, "0258");
/// Installations whose menu offers "Mov. Interbodegas Productos Relacionados".
NIVAR_QUIRK(infpinte01Bar, "0004");
/// Installations whose menu offers "Facturación de productos en consignación".
NIVAR_QUIRK(fafpfactucBar, "0258");
/// Installations whose menu offers "Control de Compras".
NIVAR_QUIRK(infrcotcomBar, "0008");
/// Installations whose menu offers "Entregas por Evento".
NIVAR_QUIRK(fafrenteveBar, "0336");
/// Installations whose menu offers "Reporte de Ventas por Hora".
NIVAR_QUIRK(farevenhorBar, "0045");
/// Installations whose menu offers "Reporte de Ventas por Proveedor".
NIVAR_QUIRK(fareveprovBar, "0027");
/// Installations whose menu offers "Reporte Especial del IVA".
NIVAR_QUIRK(fareespivaBar, "0450");
/// Installations whose menu offers "Reporte de Control de Contratos".
NIVAR_QUIRK(fafrcontraBar, "E015");
/// Installations whose menu offers "Reporte de Contratos".
NIVAR_QUIRK(fafrfacontBar, "E015");
/// Installations whose menu offers "Reporte Tributario Especial".
NIVAR_QUIRK(faretriespBar, "0027");
/// Installations whose menu offers "Reporte de autorización de sobregiro".
NIVAR_QUIRK(farebiausoBar, "E048");
/// Installations whose menu offers "Reporte de Devoluciones".
NIVAR_QUIRK(cpfrdevoluBar, "0381");
/// Installations whose menu offers "Reporte Especial de Compras".
NIVAR_QUIRK(cpredocumoBar, "0226");
/// Installations whose menu offers "Solicitudes de Compra en Consignación".
NIVAR_QUIRK(cpfpsolconBar, "0226");
/// Installations whose menu offers "Revisión de Facturas para pago de Comisiones".
NIVAR_QUIRK(cpfpcomvenBar, "K001");
/// Installations whose menu offers "Reporte de Libro de Compras".
NIVAR_QUIRK(cpfprelibrBar, "0450");
/// Installations whose menu offers "Devoluciones a productos".
NIVAR_QUIRK(infpdevoluBar, "0336");
/// Installations whose menu offers "Compra a Proveedores Internacionales".
NIVAR_QUIRK(cpfpdocintBar, "E048");
/// Installations whose menu offers "Tipos de impuestos".
NIVAR_QUIRK(cpfptipimpBar, "0478", "0498");
/// Installations whose menu offers "Tipos de impuestos por proveedor".
NIVAR_QUIRK(cpfptixproBar, "0478", "0498");
/// Installations whose menu offers "Rutas por persona".
NIVAR_QUIRK(fpfprutxasBar, "0379", "0400");
/// Installations whose menu offers "Reporte de Ventas Restaurantes por Institución".
NIVAR_QUIRK(fafrvtaresBar, "0032");
/// Installations whose menu offers "Restricciones diarias para ventas(recetas)".
NIVAR_QUIRK(fafpresvenBar, "0475");
/// Installations whose menu offers "Registro de consumos manuales".
NIVAR_QUIRK(fafpconmanBar, "0450");
/// Installations whose menu offers "Estatus de Venta".
NIVAR_QUIRK(infpstatveBar, "E002");
/// Installations whose menu offers "Estatus de Compra".
NIVAR_QUIRK(infpstatcoBar, "E002");
/// Installations whose menu offers "Comprador".
NIVAR_QUIRK(infpcompraBar, "E002");
/// Installations whose menu offers "Disponible Extraordinario".
NIVAR_QUIRK(fafpasodisBar, "0134");
/// Installations whose menu offers "Relacionar Productos".
NIVAR_QUIRK(fafpligproBar, "0004");
/// Installations whose menu offers "Creación de Eventos".
NIVAR_QUIRK(fafpeventoBar, "0336");
/// Installations whose menu offers "Mantenimiento de Destinos".
NIVAR_QUIRK(fafpdestevBar, "0336");
/// Installations whose menu offers "Mantenimiento de Firmas".
NIVAR_QUIRK(fafpsolfirBar, "0101");
/// Installations whose menu offers "Subsidio Diferenciado".
NIVAR_QUIRK(fafpsubdifBar, "0143");
/// Installations whose menu offers "Proceso de actualización de datos".
NIVAR_QUIRK(fafpactudaBar, "0143");
/// Installations whose menu offers "Tipos de Contrato".
NIVAR_QUIRK(fafptipconBar, "E015");
/// Installations whose menu offers "Usuarios permitidos para otorgar descuentos".
NIVAR_QUIRK(fafpusuautBar, "E048");
/// Installations whose menu offers "Mantenimiento de Mecánicos".
NIVAR_QUIRK(fafpmecaniBar, "E048");
/// Installations whose menu offers "Mantenimiento de departamentos".
NIVAR_QUIRK(fafpdepartBar, "E048", "0489");
/// Installations whose menu offers "Mantenimiento de subcategorías".
NIVAR_QUIRK(fafpsubdepBar, "E048", "0489");
/// Installations whose menu offers "Correlativo".
NIVAR_QUIRK(fafpcorfacBar, "0354", "0450", "0244", "0251", "0340");
/// Installations whose menu offers "Horarios de comidas".
NIVAR_QUIRK(fafphorariBar, "0450", "0340");
/// Installations whose menu offers "Tipos de Menús".
NIVAR_QUIRK(fafptipmenBar, "0258");
/// Installations whose menu offers "Menús Diarios".
NIVAR_QUIRK(fafpmenudiBar, "0258");
/// Installations whose menu offers "Autorizados para consumir".
NIVAR_QUIRK(fafpautoc2Bar, "0340");
/// Installations whose menu offers "Mantenimiento de visitantes".
NIVAR_QUIRK(fafpvisitaBar, "0450");
/// Installations whose menu offers "Estatus de productos".
NIVAR_QUIRK(infpstaproBar, "0336");
/// Installations whose menu offers "Asignación de comidas por horario".
NIVAR_QUIRK(fafpascoxhBar, "0340");
/// Installations whose menu offers "Facturación cafetería".
NIVAR_QUIRK(fafpfavurkBar, "0340");
/// Installations whose menu offers "Mantenimiento de documentos".
NIVAR_QUIRK(fafpmandocBar, "0354");
/// Installations whose menu offers "Tipos de subvención".
NIVAR_QUIRK(fafptipsubBar, "0382");
/// Installations whose menu offers "Asignación de subvenciones".
NIVAR_QUIRK(fafpasisubBar, "0382");
/// Installations whose menu offers "Orden de laboratorio".
NIVAR_QUIRK(fafplabordBar, "0446");
/// Installations whose menu offers "Emisión de tiquetes para comedor".
NIVAR_QUIRK(fafpcomedoBar, "0008");
/// Installations whose menu offers "Tipos de productos por caja".
NIVAR_QUIRK(fafpcatxcaBar, "0244");
/// Installations whose menu offers "Receta de producto terminado".
NIVAR_QUIRK(fafpreceptBar, "0258");
/// Installations whose menu offers "Correos para notificación de productos cercanos al vencimiento".
NIVAR_QUIRK(infpnotifiBar, "0489");
/// Installations whose menu offers "Listas de precios por usuario".
NIVAR_QUIRK(fafpliprusBar, "0381");
/// Installations whose menu offers "Condiciones laborales válidas a facturar".
NIVAR_QUIRK(fafpcondasBar, "0258");
/// Installations whose menu offers "Reporte de ventas diario".
NIVAR_QUIRK(farevenpreBar, "E048", "0489");
/// Installations whose menu offers "Reporte de comprobante de ventas".
NIVAR_QUIRK(farecomvenBar, "0382");
/// Installations whose menu offers "Reporte de órdenes de laboratorio".
NIVAR_QUIRK(fareordlabBar, "0446");
/// Installations whose menu offers "Reporte de conciliación de subsidios".
NIVAR_QUIRK(fafrconcilBar, "0143");
/// Installations whose menu offers "Consulta de cuotas extraordinarias cafetería-comisariato".
NIVAR_QUIRK(fafpcuotasBar, "0478");
/// Installations whose menu offers "Reporte de ventas a Excel".
NIVAR_QUIRK(farevenexcBar, "0489");
/// Installations whose menu offers "Cantidad de personas atendidas por rangos fecha / hora".
NIVAR_QUIRK(fafrcanpeaBar, "0336");
/// Installations whose menu offers "Reporte de verificación de carné".
NIVAR_QUIRK(fafpreverfBar, "0336");
/// Installations whose menu offers "Reporte especial de ventas".
NIVAR_QUIRK(farevenespBar, "0121");
/// Installations whose menu offers "Listas de precio por bodega".
NIVAR_QUIRK(fafplisbodBar, "0008");
/// Installations whose menu offers "Mantenimiento de otros cargos en facturación".
NIVAR_QUIRK(fafptipcarBar, "0101");
/// Installations whose menu offers "Verificación de carné al facturar".
NIVAR_QUIRK(fafpverifaBar, "0336");
/// Installations whose menu offers "Derechos de facturación a cajeros".
NIVAR_QUIRK(fafpdcafacBar, "0336");
/// Installations whose menu offers "Priorización de productos o recetas".
NIVAR_QUIRK(fafpvereceBar, "0336");
/// Installations whose menu offers "Carga de Listas de Precios desde Excel".
NIVAR_QUIRK(fafpcarpreBar, "0336");
/// Installations that sell bus tickets.
NIVAR_QUIRK(busTicketsMenu, "0042", "0348", "0135", "0379", "0094", "0400");
/// Installations that subsidise their associates' meals.
NIVAR_QUIRK(mealSubsidiesMenu, "0087", "0053", "0092", "0111", "E014", "0044", "0032", "0200", "0013", "0251", "0066",
            "0294", "0180", "0275", "0082", "0025", "0385", "0355", "0419", "0042", "0143", "0450", "0045");
/// Installations that run projects.
NIVAR_QUIRK(projectsMenu, "E017");
/// Installations that sell on layaway.
NIVAR_QUIRK(layawayMenu, "E033", "0345");
/// Installations whose menu offers "Pedidos de Restaurantes".
NIVAR_QUIRK(restaurantOrdersMenu, "0143");
/// Installations that keep economic activities whatever their registers say.
NIVAR_QUIRK(economicActivitiesMenu, "0047");

/// Only at the quirk's installations.
MenuCondition at(const Quirk& quirk) {
    return [&quirk](const Session& session) { return session.fnc_eselcliente(quirk); };
}

const auto never = [](const Session&) { return false; };
const auto withReturns = [](const Session& session) { return !session.values().vpbc_cvalianude; };
const auto withCreditNotes = [](const Session& session) { return session.values().vpbc_cvalianude; };
const auto withOlderSuite = [](const Session& session) { return session.onOlderSuite(); };
const auto withRestaurant = [](const Session& session) { return session.values().vpcb_habilitarestauran; };
const auto withEconomicActivities = [](const Session& session) {
    return session.values().vpbl_cactecoxca || session.fnc_eselcliente(economicActivitiesMenu);
};

const MenuCondition sellsBusTickets = at(busTicketsMenu);
const MenuCondition subsidisesMeals = at(mealSubsidiesMenu);
const MenuCondition runsProjects = at(projectsMenu);
const MenuCondition sellsOnLayaway = at(layawayMenu);

Bars systemBars() {
    return {
        {.caption = "&Derechos de Usuarios", .form = "faderechos", .administrators = true},
        separator,
        {"&Cambiar Clave", "", "fafpcamcla"},
        {.caption = "C&ambiar de Usuario", .command = MenuCommand::ChangeUser},
        {.caption = "Abrir &formulario por nombre…",
         .command = MenuCommand::OpenByName,
         .message = "Abre un formulario por su nombre, como los que no tienen opción en el menú"},
        separator,
        {.caption = "C&onfigurar Impresora", .command = MenuCommand::SetUpPrinter},
        separator,
        {.caption = "&Salir", .command = MenuCommand::Leave},
    };
}

Bars maintenance() {
    return {
        {"&Productos", "0201", "infpproduc"},
        {"&Tipos de productos", "0202", "infpcatpro"},
        {"&Bodegas", "0203", "infpbodega"},
        {"&Unidades de medidas", "0204", "infpunidad"},
        {"T&ipos de movimientos de inventario", "0205", "infptipmov"},
        {.caption = "Listas de Precios",
         .right = "0206",
         .form = "infptipcli",
         .variant = "infptipcl2",
         .variantAt = &infptipcl2Form},
        {"&Inventario por Bodegas", "0207", "infpinvent"},
        {"&Líneas de crédito", "0208", "fafplineas"},
        {"&Acceso Usuarios E/S Mov. Interbodega", "0209", "fafpuserbo"},
        {"&Categoría de Productos", "", "infpcatprd", at(infpcatprdBar)},
        separator,
        {"Ca&jas", "0210", "fafpcajas"},
        {"Parametro Cajero y Centro Costo", "0211", "fafpcaja2"},
        {"Pará&metros de cajas", "0211", "fafpparcaj"},
        {"Líneas de Crédito &por caja", "0212", "fafplincaj"},
        {"Líneas de Cuentas por Cobrar por caja", "0213", "fafpcxccaj"},
        {"Asignación de líneas de crédito a clientes \\ asociados", "", "fafplinaso", at(fafplinasoBar)},
        {"&Definición de formas de pago", "0214", "fafpformpa"},
        {"&Formas de pago por caja", "0215", "fafppagxca"},
        {"Bod&egas por caja", "0216", "fafpbodxca"},
        {"Productos por caja", "0217", "fafprodcaj"},
        {"Desbloqueo de Cajas", "0218", "fafpdescaj"},
        separator,
        {"P&arámetros de inventarios", "0220", "infpparame"},
        {"Pará&metros de facturación", "0221", "fafpparame"},
        separator,
        {"Mon&tos por período de tiempo", "0223", "fafpmontos"},
        {"&Formatos de impresión de facturas", "0224", "fafpimprim"},
        // The registers' fiscal ranges that the invoices print, kept by those who keep the print formats.
        {"Autorizaciones fiscales de las cajas", "0224", "fafpinfleg"},
        {"&Texto Garantía Orden de Compra", "0225", "fafptexpro"},
        separator,
        {"&Derechos de Anulación de Facturas", "0227", "fafpderanu"},
        {"D&isponible por Antiguedad y Salario", "0228", "fafptabcap"},
        {"Derechos de cajeros", "0229", "fafpdercaj"},
        {"Rangos de montos de cuotas por línea", "0230", "fafpplalin"},
        {"Departamentos", "0231", "infpdeptos"},
        {"Fuentes", "0232", "infpfuente"},
        {"Utilización del Producto Vendido", "0233", "infpusodes"},
        {"Guías", "0234", "infporguia"},
        separator,
        {"Agentes", "0236", "infpagente"},
        {"Transportistas", "0237", "fafptransp"},
        {"Tipos de Contrato", "0239", "fafptipcon"},
    };
}

Bars processes() {
    return {
        {"&Pedidos/Contratos", "0301", "fafppedido"},
        {.caption = "&Facturación",
         .right = "0302",
         .form = "fafpfactur",
         .variant = "fafpfacpaq",
         .variantAt = &fafpfacpaqForm},
        {"&Ventas de Contado", "0303", "fafpfacrap"},
        {"&Devoluciones", "0304", "fafpdevfac", withReturns},
        {"&Anulación de facturas", "0305", "fafpanulac", withReturns},
        {"Nota de crédito parcial", "0304", "fafpdevfac", withCreditNotes},
        {"Nota de crédito total", "0305", "fafpanulac", withCreditNotes},
        {"Consolidación Pedidos", "0301", "fafpsumped"},
        separator,
        {"Movimientos Interbodega (&Solicitud)", "0307", "infpsolmov"},
        {"&Movimientos interbodegas", "0308", "infpinterb"},
        {"A&justes de inventario", "0309", "infpmovinv"},
        {"&Inventario físico", "0310", "infpfisico"},
        separator,
        {"M&ovimientos de Efectivo en Cajas", "0312", "fafpmovcaj"},
        {"&Depósitos de Documentos", "0313", "fafpdepodo"},
        {"Ap&licar Depósitos en Bancos", "0314", "fafpaplide"},
        {"Anula&r Depósitos en tránsito.", "0315", "fafpanudep"},
        {"Cierre de Caja&s", "0316", "fafpciecaj"},
        separator,
        {"Cierre de In&ventarios", "0318", "infpcierre"},
        {"Asiento de Ventas", "0319", "fafpasient", withOlderSuite},
        separator,
        {"Autorización de Boletos", "0321", "fafpautori"},
        {"Actualizar Listas de Precios", "0322", "infpactli"},
        {"Cesión de Facturas", "0323", "fafpcedfac"},
        {"Reimpresión de facturas", "0324", "fafpimpfac"},
        {"Facturación en Lote de Visitas", "0325", "fafpfaclot"},
        {"Seguimiento de Entrega de Productos", "0326", "fafpentpro"},
        {"Cambio Código Producto", "0327", "infpcamcod"},
        {"Cambio del Porcentaje de Comisión", "0328", "fafpcampor"},
        separator,
        {"Servicio de Garantía", "0330", "fafpbgaran"},
        {"Envío de Facturas", "0331", "fafpasigui"},
        {"Generar Lote de Facturas", "0332", "fafpcrelot"},
        separator,
        {"Ingresos a Parqueo", "0333", "fafpentpar"},
        {"Mov. Interbodegas en Lote", "0334", "infpintbod"},
        {"Mov. Interbodegas Productos Relacionados", "", "infpinte01", at(infpinte01Bar)},
        {"Facturación de productos en consignación", "", "fafpfactuc", at(fafpfactucBar)},
        {"Cambio de vendedor a factura", "0338", "fafpcavefa"},
    };
}

Bars reports() {
    return {
        {"&Compras por producto", "0401", "inrecompra"},
        {"&Movimientos de Inventario", "0402", "inremovinv"},
        {"&Lista de precios", "0403", "inreprecio"},
        {"Impresión E&tiquetas de precios", "0403", "infpprecio"},
        {"&Rotación de inventario", "0404", "inrerotaci"},
        {"&Valorización del inventario", "0405", "inrevaluac"},
        separator,
        {"V&entas", "0407", "fareventas"},
        {"Ventas p&or Consignación", "0408", "farevencon"},
        {"Re&ntabilidad", "0409", "farerentab"},
        {"&Descuentos", "0410", "faredescue"},
        {"D&iferencia de impuestos", "0411", "fareimpues"},
        {"&Formas de Pago", "0412", "farepagos"},
        {"&Cierres de Cajas", "0413", "fareciecaj"},
        {"&Existencias", "0414", "inreexiste"},
        {"&Análisis de compras en Unidades", "0415", "inreanacom"},
        {"&Pago de Comisiones", "0416", "inrecomisi"},
        {"Li&stado de productos", "0417", "inreproduc"},
        {"Esquema de Comisiones", "0418", "cpfresqcom"},
        {"&Detalle de Pedidos", "0419", "fafrebacko"},
        {"Reporte de Transacciones por Pago por Adelantado", "0420", "ccfrtracxp"},
        {"&Consulta de Precios", "0421", "fafprodpre"},
        {"&Consulta de Precios Detallada", "0422", "fafpprecio"},
        {"Estadísticas de Ventas y Compras", "0423", "infrcomven"},
        {"Control de Compras", "", "infrcotcom", at(infrcotcomBar)},
        separator,
        {"Listado de Subsidios", "0425", "fafrlissub"},
        {"Detalle de Bonificaciones", "", "factubonif"},
        {"Detalle de Descuento de ventas", "", "factudescu"},
        {"Entregas por Evento", "", "fafrenteve", at(fafrenteveBar)},
        {"Reporte de Ventas por Hora", "", "farevenhor", at(farevenhorBar)},
        {"Reporte de Ventas por Proveedor", "", "fareveprov", at(fareveprovBar)},
        {"Reporte Especial del IVA", "", "fareespiva", at(fareespivaBar)},
        {"Ventas por categoría", "", "fafrvencat"},
        {"Reporte de Control de Contratos", "", "fafrcontra", at(fafrcontraBar)},
        {" Reporte de Contratos", "", "fafrfacont", at(fafrfacontBar)},
        {"Reporte Tributario Especial", "", "faretriesp", at(faretriespBar)},
        {"Reporte de autorización de sobregiro", "", "farebiauso", at(farebiausoBar)},
    };
}

Bars suppliers() {
    return {
        {.caption = "Parámetros de Proveedores",
         .right = "0501",
         .form = "cpfpparame",
         .message = "Parámetros generales de cuentas por pagar"},
        separator,
        {"Tipos de Proveedores", "0503", "cpfpcatprv"},
        {"Proveedores", "0504", "cpfpprovee"},
        {"Niveles de Aprobación de Ordenes", "0505", "cpfpaprsol"},
        separator,
        {"Solicitudes de Compra", "0507", "cpfpsolici"},
        {"Aprobación de Solicitudes", "0508", "cpfpautsol"},
        {"Ordenes de Compra", "0509", "cpfpordene"},
        {"Aprobación de Ordenes de Compra", "0510", "cpfpautord"},
        {"Compras a Proveedores", "0511", "cpfpdocume"},
        {"Compras en Consignacion", "0512", "cpfpconsig"},
        {"Anular Compras en Consignacion", "0513", "cpfpanucon"},
        separator,
        {"Reporte de Compras", "0515", "cpredocume"},
        {"Reporte de Solicitudes", "0516", "cpresolici"},
        {"Reporte de Ordenes", "0517", "cpreordene"},
        {"Reporte de Devoluciones", "", "cpfrdevolu", at(cpfrdevoluBar)},
        {"Reporte Especial de Compras", "", "cpredocumo", at(cpredocumoBar)},
        separator,
        {"Actualizar Mirvol 30", "0519", "cpfpmirvol", withOlderSuite},
        {.caption = "Esquema de Comisiones",
         .right = "0520",
         .form = "cpfpcomisi",
         .variant = "cpfpcomisK",
         .variantAt = &cpfpcomisKForm},
        {"Cambio a estado de comisiones", "0521", "cpfppagoco"},
        {"Reporte de Compras en Consignación", "0522", "cprecomcon"},
        {"Solicitudes de Compra en Consignación", "", "cpfpsolcon", at(cpfpsolconBar)},
        {"Revisión de Facturas para pago de Comisiones", "", "cpfpcomven", at(cpfpcomvenBar)},
        {"Reporte de Libro de Compras", "", "cpfprelibr", at(cpfprelibrBar)},
        {"Devoluciones a productos", "", "infpdevolu", at(infpdevoluBar)},
        {"Compra a Proveedores Internacionales", "", "cpfpdocint", at(cpfpdocintBar)},
        {"Tipos de impuestos", "", "cpfptipimp", at(cpfptipimpBar)},
        {"Tipos de impuestos por proveedor", "", "cpfptixpro", at(cpfptixproBar)},
    };
}

Bars busTickets() {
    return {
        {"Parámetros de Pasajes", "0601", "fpfpparame"},
        {"Empresas Transportistas", "0602", "fpfpemptra"},
        {"Rutas de Viaje", "0603", "fpfprutas"},
        {"Horarios de Entrada Salida", "0604", "fpfphorari"},
        {"Clientes (No Asociados)", "0605", "fpfpclient"},
        {"Rutas por persona", "", "fpfprutxas", at(fpfprutxasBar)},
        separator,
        {"Cajas para Venta de Pasajes", "0607", "fpfpcajas"},
        {"Parámetros de Cajas", "0608", "fpfpparcaj"},
        {"Líneas de Crédito por Caja", "0609", "fpfplincaj"},
        {"Formas de Pago por Caja", "0610", "fpfppagxca"},
        separator,
        {"Facturación de Pasajes", "0612", "fpfpfactur"},
        {"Anulación de Pasajes", "0613", "fpfpanufac"},
        {"Movimientos de Efectivo en Cajas", "0614", "fpfpmovcaj"},
        {"Traslado a Efectivo en Tránsito", "0615", "fpfpdepodo"},
        {"Aplicar Depósitos en Bancos", "0616", "fpfpaplide"},
        {"Cierres de Cajas", "0617", "fpfpcierre"},
        separator,
        {"Reporte de Cierres de Cajas", "0619", "fpfrciecaj"},
        {"Reporte de Distribución de Tiquetes por Fecha", "0620", "fpfrdistri"},
        {"Reporte de Ventas de Tiquetes", "0621", "fpfrventas"},
        {"Reporte de Pagos de Tiquetes", "0622", "fpfrpagos"},
        {"Emisión masiva de tiquetes", "0623", "fpremitiqu"},
        {"Reporte de tiquetes a Excel", "0623", "fprepasaje"},
    };
}

Bars specialOrders() {
    return {
        {"Detalle de Pedidos Especiales", "", "fafrpedsod"},
        {"Pedidos para Días Especiales", "", "fafppedesp"},
    };
}

Bars restaurants() {
    return {
        {"Parámetros Generales", "0701", "fafppasoda"},
        {"Unidades de Medidas", "0702", "infpunidad"},
        {"Conversión Entre Unidades", "0703", "infpconvun"},
        separator,
        {"Categorías de Recetas", "0705", "fafpcatrec"},
        {"Recetas", "0706", "fafpreceta"},
        {"Tipos de Menúes", "0707", "fafptipmen"},
        {"Menúes por Caja de Venta", "0708", "fafpmenxca"},
        {"Códigos de Venta de Artículos", "0709", "fafpcodven"},
        {"Menúes Diarios", "0710", "fafpmenus"},
        {"Grupo de Clientes", "0711", "fafpgrupcl"},
        {"Clientes", "0712", "fafpclient"},
        {"Inventario Físico", "0713", "infpfisico"},
        separator,
        {"Ventas", "0715", "fafpfasoda"},
        {"Movimiento de Efectivo", "0716", "fafpmovcaj"},
        {"Traslado a Efectivo en Tánsito", "0717", "fafpdepsod"},
        {"Depositos en Bancos", "0718", "fafpaplsod"},
        {"Cierres de Cajas", "0719", "fafpciesod"},
        {"Anular Facturas", "0720", "fafpanusod"},
        {"Envío de Deducciones", "0721", "fafpenviod"},
        {"Manejo de Desechos", "0722", "fafpctrdes"},
        {.caption = "Pedidos de Restaurantes", .condition = at(restaurantOrdersMenu), .bars = specialOrders()},
        separator,
        {"Listado de Recetas", "0724", "fafrlstrec"},
        {"Informe de Ventas", "0725", "fafrvtasod"},
        {"Informe de Rentabilidad", "0726", "fafrrensod"},
        {"Insumos sin Existencia", "0727", "fafrinsumo"},
        {"Reporte Formas de  Pago de Facturas", "0728", "fafrpagsod"},
        {"Diferencia de Impuestos (Restaurantes)", "0740", "fafrimpsod"},
        {"Reporte de Ventas Restaurantes por  Institución", "", "fafrvtares", at(fafrvtaresBar)},
        separator,
        {"&Bloqueo Créditos Restaurantes", "0733", "fafmbloque"},
        {"Derechos de Subsidio por Compañía", "0734", "fafpdesuco"},
        {"Derechos de Subsidio por Producto", "0735", "fafpdesupr"},
        {"Platos por Frecuencias de Pago", "0736", "fafpastipo"},
        {"Rango de Salarios por Subvencion", "0737", "fafprangsb"},
        {"Requisiciones", "0739", "infprequis"},
        {"Restricciones diarias para ventas(recetas)", "", "fafpresven", at(fafpresvenBar)},
    };
}

Bars restaurantExtras() {
    return {
        {"Tipo&s de subvención", "1001", "fafpsubven"},
        {"&Asignación de subvenciones", "1002", "fafpsubaso"},
        {"Consumos en cafetería", "1003", "fafpconcaf"},
        {"Cierre de Recetas", "1004", "fafprecier"},
        {"Registro de consumos manuales", "", "fafpconman", at(fafpconmanBar)},
        {"Mantenimiento de factura automática", "", "fafpautofa", never},
    };
}

Bars projects() {
    return {
        {"Proyectos", "0801", "fafpproped"},
        separator,
        {"Asignación de Costos", "0803", "fafpasigco"},
        separator,
        {"Reporte de Proyectos", "0805", "fareproped"},
    };
}

Bars otherMaintenance() {
    return {
        {"Estatus de Venta", "", "infpstatve", at(infpstatveBar)},
        {"Estatus de Compra", "", "infpstatco", at(infpstatcoBar)},
        {"Estatus de Rotación", "", "infpstatro"},
        {"Comprador", "", "infpcompra", at(infpcompraBar)},
        {"Disponible Extraordinario", "", "fafpasodis", at(fafpasodisBar)},
        {"Relacionar Productos", "", "fafpligpro", at(fafpligproBar)},
        separator,
        {"Subsidios", "0907", "fafpsubsid"},
        {"Rutas", "0238", "fafphrutas"},
        {"Creación de Eventos", "", "fafpevento", at(fafpeventoBar)},
        {"Mantenimiento de Destinos", "", "fafpdestev", at(fafpdestevBar)},
        {"Mantenimiento de Firmas", "", "fafpsolfir", at(fafpsolfirBar)},
        {"Subsidio Diferenciado", "", "fafpsubdif", at(fafpsubdifBar)},
        {"Proceso de actualización de datos", "", "fafpactuda", at(fafpactudaBar)},
        {"Tipos de Contrato", "", "fafptipcon", at(fafptipconBar)},
        {"Usuarios permitidos para otorgar descuentos", "", "fafpusuaut", at(fafpusuautBar)},
        {"Mantenimiento de Mecánicos", "", "fafpmecani", at(fafpmecaniBar)},
        {"Mantenimiento de departamentos", "", "fafpdepart", at(fafpdepartBar)},
        {"Mantenimiento de subcategorías", "", "fafpsubdep", at(fafpsubdepBar)},
        {"Correlativo", "", "fafpcorfac", at(fafpcorfacBar)},
        {"Horarios de comidas", "", "fafphorari", at(fafphorariBar)},
        {"Tipos de Menús", "", "fafptipmen", at(fafptipmenBar)},
        {"Menús Diarios", "", "fafpmenudi", at(fafpmenudiBar)},
        {"Autorizados para consumir", "", "fafpautoc2", at(fafpautoc2Bar)},
        {"Mantenimiento de visitantes", "", "fafpvisita", at(fafpvisitaBar)},
        {"Estatus de productos", "", "infpstapro", at(infpstaproBar)},
        {"Asignación de comidas por horario", "", "fafpascoxh", at(fafpascoxhBar)},
        {"Facturación cafetería", "", "fafpfavurk", at(fafpfavurkBar)},
        {"Mantenimiento de documentos", "", "fafpmandoc", at(fafpmandocBar)},
        {"Tipos de subvención", "", "fafptipsub", at(fafptipsubBar)},
        {"Asignación de subvenciones", "", "fafpasisub", at(fafpasisubBar)},
        {"Orden de laboratorio", "", "fafplabord", at(fafplabordBar)},
        {"Emisión de tiquetes para comedor", "", "fafpcomedo", at(fafpcomedoBar)},
        {"Tipos de productos por caja", "", "fafpcatxca", at(fafpcatxcaBar)},
        {"Receta de producto terminado", "", "fafprecept", at(fafpreceptBar)},
        {"Correos para notificación de productos cercanos al vencimiento", "", "infpnotifi", at(infpnotifiBar)},
        {"Listas de precios por usuario", "", "fafpliprus", at(fafpliprusBar)},
        {"Condiciones laborales válidas a facturar", "", "fafpcondas", at(fafpcondasBar)},
    };
}

Bars layaway() {
    return {
        {"Registrar Apartado", "", "fafpregiap"}, {"Pagos", "", "te_fptransa"},         separator,
        {"Reportes", "", "fareventaa"},           {"Apartado Nuevo", "", "fafpregif1"},
    };
}

Bars specialReports() {
    return {
        {"Reporte de ventas diario", "", "farevenpre", at(farevenpreBar)},
        {"Comparativo de productos (Ventas)", "1127", "farecompar"},
        {"Reporte de consumos en cafetería", "1128", "fareconcaf"},
        {"Reporte detallado de consumo cafetería", "1129", "faredecoca"},
        {"Reporte de consumos", "1130", "fareconsum"},
        {"Reporte detalle de consumo de visitantes", "1131", "fareconvis"},
        {"Reporte de comprobante de ventas", "", "farecomven", at(farecomvenBar)},
        {"Reporte de órdenes de laboratorio", "", "fareordlab", at(fareordlabBar)},
        {"Bitácora de facturación electrónica", "1134", "farefacele"},
        {"Reporte para el cálculo de la prorrata", "1135", "fafpprorra"},
        {"Reporte de conciliación de subsidios", "", "fafrconcil", at(fafrconcilBar)},
        {"Reporte de facturas en contingencia", "1137", "fafrcontin"},
        {"Reimpresión de devoluciones", "", "fafpimpdev", withReturns},
        {"Reimpresión de Nota de Crédito Parcial", "", "fafpimpdev", withCreditNotes},
        {"Consulta de cuotas extraordinarias cafetería-comisariato", "", "fafpcuotas", at(fafpcuotasBar)},
        {"Reporte de ventas a Excel", "", "farevenexc", at(farevenexcBar)},
        {"Cantidad de personas atendidas por rangos fecha / hora", "", "fafrcanpea", at(fafrcanpeaBar)},
        {"Reporte de verificación de carné", "", "fafpreverf", at(fafpreverfBar)},
        {"Reporte especial de ventas", "", "farevenesp", at(farevenespBar)},
    };
}

Bars specialMaintenance() {
    return {
        {"Listas de precio por bodega", "", "fafplisbod", at(fafplisbodBar)},
        {"Mantenimiento de actividades económicas", "", "fafpacteco", withEconomicActivities},
        {"Mantenimiento de otros cargos en facturación", "", "fafptipcar", at(fafptipcarBar)},
        {"Verificación de carné al facturar", "0243", "fafpverifa", at(fafpverifaBar)},
        {"Derechos de facturación a cajeros", "0241", "fafpdcafac", at(fafpdcafacBar)},
        {"Priorización de productos o recetas", "0242", "fafpverece", at(fafpvereceBar)},
        {"Carga de Listas de Precios desde Excel", "0244", "fafpcarpre", at(fafpcarpreBar)},
    };
}

} // namespace

const QSet<QString>& openToAllByName() {
    static const QSet<QString> forms{
        // They only show.
        "about", "fafpversio", "infpvaluac",
        // Their rights decide: the cost note's own, the tax tariffs' those of the categories form that opens them, and
        // the shortcuts offer only the bars that the user may choose.
        "infpndbncr", "infptarimp", "fashortcut"};
    return forms;
}

const std::vector<MenuPad>& mainmenu() {
    static const std::vector<MenuPad> pads{
        {1, "Sistema", "sistema", "gear", {}, systemBars()},
        {2, "Mantenimientos", "mantenimie", "card-list", {}, maintenance()},
        {3, "Procesos", "procesos", "receipt", {}, processes()},
        {4, "Reportes", "reportes", "bar-chart-line", {}, reports()},
        {5, "Proveedores", "proveedore", "truck", {}, suppliers()},
        {6, "Pasajes de Autobus", "pasajesdea", "ticket-perforated", sellsBusTickets, busTickets()},
        {7, "Restaurantes", "restaurant", "cup-straw", withRestaurant, restaurants()},
        {10, "Otros de Restaurantes", "_46d0v24f1", "cup-straw", subsidisesMeals, restaurantExtras()},
        {8, "Proyectos", "proyectos", "kanban", runsProjects, projects()},
        {9, "Otros Mantenimientos", "otrosmante", "card-list", {}, otherMaintenance()},
        {12, "Apartados", "newitem", "bag", sellsOnLayaway, layaway()},
        {11, "Reportes especiales", "reporteses", "bar-chart-line", {}, specialReports()},
        {13, "Mantenimientos especiales", "_5hf0hqt2h", "card-list", {}, specialMaintenance()},
    };
    return pads;
}

} // namespace nivar
