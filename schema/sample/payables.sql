insert into cpparametr (nconsorden, nconssolic, nconspagos, ctipasifac, ctipasipro) values (1, 1, 1, 'CXP', 'CXP');
insert into cptipoprov (ctipoprove, cdescripci) values ('0001', 'Nacional');
insert into cpprovedor (ccodprovee, ccompania, cnumcedula, ctipoprove, cactivopro, ccodmoneda, ccuentacon, cctaconsig)
select code, name, '3-101-20' || code, '0001', 'S', '001', '2-01-01-001', '2-01-01-002'
from (values ('0001', 'Distribuidora La Cosecha S.A.'), ('0002', 'Lácteos del Volcán S.A.'),
             ('0003', 'Importadora Hogar Feliz S.A.')) as s (code, name);
