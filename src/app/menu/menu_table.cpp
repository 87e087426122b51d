#include "app/menu/menu.h"

namespace nivar {
namespace {

using Bars = std::vector<MenuBar>;

const MenuBar separator;

/// Only at those installations.
template <typename... Codes>
MenuCondition at(const Codes&... codes) {
    return [installations = Installations(codes...)](const Session& session) {
        return session.fnc_eselcliente(installations);
    };
}

const auto never = [](const Session&) { return false; };
const auto administrators = [](const Session& session) { return session.administrador; };
const auto withReturns = [](const Session& session) { return !session.vpbc_cvalianude; };
const auto withCreditNotes = [](const Session& session) { return session.vpbc_cvalianude; };
const auto withOlderSuite = [](const Session& session) { return session.onOlderSuite(); };
const auto withRestaurant = [](const Session& session) { return session.vpcb_habilitarestauran; };
const auto withEconomicActivities = [](const Session& session) {
    return session.vpbl_cactecoxca || at("0047")(session);
};

const MenuCondition sellsBusTickets = at("0042", "0348", "0135", "0379", "0094", "0400");
const MenuCondition subsidisesMeals =
    at("0087", "0053", "0092", "0111", "E014", "0044", "0032", "0200", "0013", "0251", "0066", "0294", "0180", "0275",
       "0082", "0025", "0385", "0355", "0419", "0042", "0143", "0450", "0045");
const MenuCondition runsProjects = at("E017");
const MenuCondition sellsOnLayaway = at("E033", "0345");

Bars systemBars() {
    return {
        {"&Derechos de Usuarios", "", "faderechos", administrators},
        separator,
        {"&Cambiar Clave", "", "fafpcamcla"},
        {.caption = "C&ambiar de Usuario", .command = MenuCommand::ChangeUser},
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
         .variantAt = "0336"},
        {"&Inventario por Bodegas", "0207", "infpinvent"},
        {"&Líneas de crédito", "0208", "fafplineas"},
        {"&Acceso Usuarios E/S Mov. Interbodega", "0209", "fafpuserbo"},
        {"&Categoría de Productos", "", "infpcatprd", at("E040", "0341")},
        separator,
        {"Ca&jas", "0210", "fafpcajas"},
        {"Parametro Cajero y Centro Costo", "0211", "fafpcaja2"},
        {"Pará&metros de cajas", "0211", "fafpparcaj"},
        {"Líneas de Crédito &por caja", "0212", "fafplincaj"},
        {"Líneas de Cuentas por Cobrar por caja", "0213", "fafpcxccaj"},
        {"Asignación de líneas de crédito a clientes \\ asociados", "", "fafplinaso", at("0258")},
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
         .variantAt = "0114"},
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
        {"Mov. Interbodegas Productos Relacionados", "", "infpinte01", at("0004")},
        {"Facturación de productos en consignación", "", "fafpfactuc", at("0258")},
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
        {"Control de Compras", "", "infrcotcom", at("0008")},
        separator,
        {"Listado de Subsidios", "0425", "fafrlissub"},
        {"Detalle de Bonificaciones", "", "factubonif"},
        {"Detalle de Descuento de ventas", "", "factudescu"},
        {"Entregas por Evento", "", "fafrenteve", at("0336")},
        {"Reporte de Ventas por Hora", "", "farevenhor", at("0045")},
        {"Reporte de Ventas por Proveedor", "", "fareveprov", at("0027")},
        {"Reporte Especial del IVA", "", "fareespiva", at("0450")},
        {"Ventas por categoría", "", "fafrvencat"},
        {"Reporte de Control de Contratos", "", "fafrcontra", at("E015")},
        {" Reporte de Contratos", "", "fafrfacont", at("E015")},
        {"Reporte Tributario Especial", "", "faretriesp", at("0027")},
        {"Reporte de autorización de sobregiro", "", "farebiauso", at("E048")},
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
        {"Reporte de Devoluciones", "", "cpfrdevolu", at("0381")},
        {"Reporte Especial de Compras", "", "cpredocumo", at("0226")},
        separator,
        {"Actualizar Mirvol 30", "0519", "cpfpmirvol", withOlderSuite},
        {.caption = "Esquema de Comisiones",
         .right = "0520",
         .form = "cpfpcomisi",
         .variant = "cpfpcomisK",
         .variantAt = "K001"},
        {"Cambio a estado de comisiones", "0521", "cpfppagoco"},
        {"Reporte de Compras en Consignación", "0522", "cprecomcon"},
        {"Solicitudes de Compra en Consignación", "", "cpfpsolcon", at("0226")},
        {"Revisión de Facturas para pago de Comisiones", "", "cpfpcomven", at("K001")},
        {"Reporte de Libro de Compras", "", "cpfprelibr", at("0450")},
        {"Devoluciones a productos", "", "infpdevolu", at("0336")},
        {"Compra a Proveedores Internacionales", "", "cpfpdocint", at("E048")},
        {"Tipos de impuestos", "", "cpfptipimp", at("0478", "0498")},
        {"Tipos de impuestos por proveedor", "", "cpfptixpro", at("0478", "0498")},
    };
}

Bars busTickets() {
    return {
        {"Parámetros de Pasajes", "0601", "fpfpparame"},
        {"Empresas Transportistas", "0602", "fpfpemptra"},
        {"Rutas de Viaje", "0603", "fpfprutas"},
        {"Horarios de Entrada Salida", "0604", "fpfphorari"},
        {"Clientes (No Asociados)", "0605", "fpfpclient"},
        {"Rutas por persona", "", "fpfprutxas", at("0379", "0400")},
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
        {.caption = "Pedidos de Restaurantes", .condition = at("0143"), .bars = specialOrders()},
        separator,
        {"Listado de Recetas", "0724", "fafrlstrec"},
        {"Informe de Ventas", "0725", "fafrvtasod"},
        {"Informe de Rentabilidad", "0726", "fafrrensod"},
        {"Insumos sin Existencia", "0727", "fafrinsumo"},
        {"Reporte Formas de  Pago de Facturas", "0728", "fafrpagsod"},
        {"Diferencia de Impuestos (Restaurantes)", "0740", "fafrimpsod"},
        {"Reporte de Ventas Restaurantes por  Institución", "", "fafrvtares", at("0032")},
        separator,
        {"&Bloqueo Créditos Restaurantes", "0733", "fafmbloque"},
        {"Derechos de Subsidio por Compañía", "0734", "fafpdesuco"},
        {"Derechos de Subsidio por Producto", "0735", "fafpdesupr"},
        {"Platos por Frecuencias de Pago", "0736", "fafpastipo"},
        {"Rango de Salarios por Subvencion", "0737", "fafprangsb"},
        {"Requisiciones", "0739", "infprequis"},
        {"Restricciones diarias para ventas(recetas)", "", "fafpresven", at("0475")},
    };
}

Bars restaurantExtras() {
    return {
        {"Tipo&s de subvención", "1001", "fafpsubven"},
        {"&Asignación de subvenciones", "1002", "fafpsubaso"},
        {"Consumos en cafetería", "1003", "fafpconcaf"},
        {"Cierre de Recetas", "1004", "fafprecier"},
        {"Registro de consumos manuales", "", "fafpconman", at("0450")},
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
        {"Estatus de Venta", "", "infpstatve", at("E002")},
        {"Estatus de Compra", "", "infpstatco", at("E002")},
        {"Estatus de Rotación", "", "infpstatro"},
        {"Comprador", "", "infpcompra", at("E002")},
        {"Disponible Extraordinario", "", "fafpasodis", at("0134")},
        {"Relacionar Productos", "", "fafpligpro", at("0004")},
        separator,
        {"Subsidios", "0907", "fafpsubsid"},
        {"Rutas", "0238", "fafphrutas"},
        {"Creación de Eventos", "", "fafpevento", at("0336")},
        {"Mantenimiento de Destinos", "", "fafpdestev", at("0336")},
        {"Mantenimiento de Firmas", "", "fafpsolfir", at("0101")},
        {"Subsidio Diferenciado", "", "fafpsubdif", at("0143")},
        {"Proceso de actualización de datos", "", "fafpactuda", at("0143")},
        {"Tipos de Contrato", "", "fafptipcon", at("E015")},
        {"Usuarios permitidos para otorgar descuentos", "", "fafpusuaut", at("E048")},
        {"Mantenimiento de Mecánicos", "", "fafpmecani", at("E048")},
        {"Mantenimiento de departamentos", "", "fafpdepart", at("E048", "0489")},
        {"Mantenimiento de subcategorías", "", "fafpsubdep", at("E048", "0489")},
        {"Correlativo", "", "fafpcorfac", at("0354", "0450", "0244", "0251", "0340")},
        {"Horarios de comidas", "", "fafphorari", at("0450", "0340")},
        {"Tipos de Menús", "", "fafptipmen", at("0258")},
        {"Menús Diarios", "", "fafpmenudi", at("0258")},
        {"Autorizados para consumir", "", "fafpautoc2", at("0340")},
        {"Mantenimiento de visitantes", "", "fafpvisita", at("0450")},
        {"Estatus de productos", "", "infpstapro", at("0336")},
        {"Asignación de comidas por horario", "", "fafpascoxh", at("0340")},
        {"Facturación cafetería", "", "fafpfavurk", at("0340")},
        {"Mantenimiento de documentos", "", "fafpmandoc", at("0354")},
        {"Tipos de subvención", "", "fafptipsub", at("0382")},
        {"Asignación de subvenciones", "", "fafpasisub", at("0382")},
        {"Orden de laboratorio", "", "fafplabord", at("0446")},
        {"Emisión de tiquetes para comedor", "", "fafpcomedo", at("0008")},
        {"Tipos de productos por caja", "", "fafpcatxca", at("0244")},
        {"Receta de producto terminado", "", "fafprecept", at("0258")},
        {"Correos para notificación de productos cercanos al vencimiento", "", "infpnotifi", at("0489")},
        {"Listas de precios por usuario", "", "fafpliprus", at("0381")},
        {"Condiciones laborales válidas a facturar", "", "fafpcondas", at("0258")},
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
        {"Reporte de ventas diario", "", "farevenpre", at("E048", "0489")},
        {"Comparativo de productos (Ventas)", "1127", "farecompar"},
        {"Reporte de consumos en cafetería", "1128", "fareconcaf"},
        {"Reporte detallado de consumo cafetería", "1129", "faredecoca"},
        {"Reporte de consumos", "1130", "fareconsum"},
        {"Reporte detalle de consumo de visitantes", "1131", "fareconvis"},
        {"Reporte de comprobante de ventas", "", "farecomven", at("0382")},
        {"Reporte de órdenes de laboratorio", "", "fareordlab", at("0446")},
        {"Bitácora de facturación electrónica", "1134", "farefacele"},
        {"Reporte para el cálculo de la prorrata", "1135", "fafpprorra"},
        {"Reporte de conciliación de subsidios", "", "fafrconcil", at("0143")},
        {"Reporte de facturas en contingencia", "1137", "fafrcontin"},
        {"Reimpresión de devoluciones", "", "fafpimpdev", withReturns},
        {"Reimpresión de Nota de Crédito Parcial", "", "fafpimpdev", withCreditNotes},
        {"Consulta de cuotas extraordinarias cafetería-comisariato", "", "fafpcuotas", at("0478")},
        {"Reporte de ventas a Excel", "", "farevenexc", at("0489")},
        {"Cantidad de personas atendidas por rangos fecha / hora", "", "fafrcanpea", at("0336")},
        {"Reporte de verificación de carné", "", "fafpreverf", at("0336")},
        {"Reporte especial de ventas", "", "farevenesp", at("0121")},
    };
}

Bars specialMaintenance() {
    return {
        {"Listas de precio por bodega", "", "fafplisbod", at("0008")},
        {"Mantenimiento de actividades económicas", "", "fafpacteco", withEconomicActivities},
        {"Mantenimiento de otros cargos en facturación", "", "fafptipcar", at("0101")},
        {"Verificación de carné al facturar", "0243", "fafpverifa", at("0336")},
        {"Derechos de facturación a cajeros", "0241", "fafpdcafac", at("0336")},
        {"Priorización de productos o recetas", "0242", "fafpverece", at("0336")},
        {"Carga de Listas de Precios desde Excel", "0244", "fafpcarpre", at("0336")},
    };
}

} // namespace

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
