insert into ccfrecuenc (cfrecupago, cnombfrecu, ndiasxperi) values ('M', 'Mensual', 30), ('Q', 'Quincenal', 15);
insert into cclineas (cidlinea, cdelinea, cligafactu, ccodmoneda, nplazomaxi, ccuentacon)
values ('01', 'Crédito a 30 días', 'S', '001', 30, '1-01-03-001');
insert into factacoxca (ccodigocaj, cidlinea) select ccodigocaj, l.cidlinea from facajas, cclineas l;
insert into ccclientes (cidcliente, cdecliente, cnomcomerc, cnumcedula, cemail, nmtomaximo, ccodtipcli, cfrecupago,
                        cexoneraiv, ccuentacxp)
values ('C001', 'SODA LA ESQUINA S.A.', 'Soda La Esquina', '3-101-445566', 'soda@laesquina.example', 500000, '0002', 'M',
        'N', '2-01-03-002'),
       ('C002', 'JUNTA DE EDUCACIÓN SAN BLAS', 'Escuela San Blas', '3-008-778899', 'junta@sanblas.example', 250000,
        '0002', 'M', 'S', '2-01-03-002');
