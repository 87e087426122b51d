insert into comoneda (ccodmoneda, cdescmoned, csigmoneda) values ('001', 'Colones', '¢'), ('002', 'Dólares', '$');
insert into coparametr (cmonelocal, cmonerefer, cmascaraco, cmodctacon) values ('001', '002', '9-99-99-999', 'S');

-- A year each way. Today the dollar is bought at 500 and sold at 510.
insert into cotipocambio (ccodmoneda, dfechatipo, ntipocamco, ntipocamve)
select '002', current_date + day, 500 + drift, 510 + drift
from generate_series(-366, 366) as day, lateral (select (day / 7 % 9) * 0.75 as drift) as d;

insert into cocatalogo (ccuentacon, cdescripci, crangocont, ccodmoneda, cauxiliarc)
select account, name, (array['A', 'P', 'K', 'I', 'C', 'G'])[cast(left(account, 1) as integer)],
       case when name like '%dólares' then '002' else '001' end, case when account like '%-000' then 'N' else 'S' end
from (values ('1-00-00-000', 'Activo'),
             ('1-01-01-001', 'Caja colones'), ('1-01-01-002', 'Caja dólares'), ('1-01-01-003', 'Depósitos en tránsito'),
             ('1-01-01-004', 'Caja chica'),
             ('1-01-02-001', 'Banco del Valle colones'), ('1-01-02-002', 'Banco del Valle dólares'),
             ('1-01-03-001', 'Cuentas por cobrar a clientes'), ('1-01-03-002', 'Tarjetas por liquidar'),
             ('1-01-03-003', 'Préstamos a asociados'), ('1-01-03-004', 'Retenciones de tarjetas'),
             ('1-01-04-001', 'Inventario de la tienda'), ('1-01-04-002', 'Inventario de la bodega central'),
             ('1-01-05-001', 'Impuesto soportado en compras'),
             ('2-00-00-000', 'Pasivo'),
             ('2-01-01-001', 'Cuentas por pagar a proveedores'), ('2-01-01-002', 'Mercadería en consignación'),
             ('2-01-02-001', 'Impuesto de ventas por pagar'), ('2-01-03-001', 'Ahorros de asociados'),
             ('2-01-03-002', 'Saldos a favor de clientes'), ('2-01-03-003', 'Bonificaciones por pagar'),
             ('3-00-00-000', 'Patrimonio'), ('3-01-01-001', 'Aportes de asociados'),
             ('4-00-00-000', 'Ingresos'),
             ('4-01-01-001', 'Ventas de mercadería'), ('4-01-01-002', 'Ventas de servicios'),
             ('4-01-02-001', 'Descuentos sobre ventas'), ('4-01-02-002', 'Devoluciones sobre ventas'),
             ('4-02-01-001', 'Intereses ganados'), ('4-02-01-002', 'Ganancia por diferencial cambiario'),
             ('4-02-01-003', 'Sobrantes de inventario'), ('4-02-01-004', 'Descuentos de proveedores'),
             ('5-00-00-000', 'Costos'), ('5-01-01-001', 'Costo de ventas'),
             ('6-00-00-000', 'Gastos'),
             ('6-01-01-001', 'Gastos de operación'), ('6-01-01-002', 'Pérdida por diferencial cambiario'),
             ('6-01-01-003', 'Faltantes de inventario'), ('6-01-01-004', 'Comisiones de tarjetas'),
             ('6-01-01-005', 'Ajustes por redondeo')) as chart (account, name);
insert into coparamdif (ccodmoneda, ccuengasto, ccueningre) values ('002', '6-01-01-002', '4-02-01-002');

insert into cotipasien (ctipasient, cdesasien, nconsecuti)
values ('FAC', 'Facturación', 1), ('DEP', 'Depósitos y movimientos de caja', 1), ('INV', 'Inventarios', 1),
       ('CXP', 'Cuentas por pagar', 1);
update cotipasien set cutilconta = 'S';
insert into cocentcost (ccodcentro, cdescentro) values ('0001', 'Comisariato'), ('0002', 'Administración');
insert into cocongasto (cconcgasto, cdescgasto) values ('0001', 'Suministros');
insert into cocentxgas (ccodcentro, cconcgasto, ccuentacon) select ccodcentro, '0001', '6-01-01-001' from cocentcost;
