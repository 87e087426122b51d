-- Consignment purchases: a warehouse of their own for the goods that suppliers leave, valued on the central
-- warehouse's account, and the suppliers' tax on them borne by the purchases' tax account.
insert into inbodegas (ccodbodega, cdesbodega, ccodcentro, ccuentacon, ccuentagas, ccuentaing, nconsfactu, cconsforma,
                       cmanconsig)
values ('0003', 'Bodega de consignación', '0001', '1-01-04-002', '6-01-01-003', '4-02-01-003', 1, '0001', 'S');
update cpprovedor set cctaimpues = '1-01-05-001';
