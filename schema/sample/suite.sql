insert into gecompania (ccodiclien, cdetalle, cnombrecom, ccedjurid, cdireccion, ctelefono1, cemail, cbasehisto)
values ('0001', 'ASOCIACIÓN SOLIDARISTA VALLE AZUL', 'Comisariato Valle Azul', '3-002-123456',
        'Cartago, 200 m al norte del parque', '2550-0100', 'comisariato@valleazul.example', 'histo');
insert into geparamgen default values;
insert into faversione (dfechaactu) values (current_date);

-- Nobody has a password: the first start asks for the administrator's.
insert into geadminusu (ccodigousu, cnomusuari, cstatususu, ctipusario, cusuavende, cversaldos, nnumregcon, ccriterbus,
                        cemailusua)
values ('ADMIN', 'Marta Solís Vega', 'A', 'A', 'S', 'S', 50, 1, 'msolis@valleazul.example'),
       ('CAJERA', 'Lucía Brenes Mora', 'A', 'U', 'S', 'S', 50, 1, 'lbrenes@valleazul.example'),
       ('BODEGA', 'Esteban Núñez Rojas', 'A', 'U', 'N', 'N', 50, 1, 'enunez@valleazul.example'),
       ('ANTIGUO', 'Jorge Calvo Ulate', 'I', 'U', 'N', 'N', 50, 1, '');

-- The administrator holds every menu right, the cashier those of "Procesos", the storekeeper "Mantenimientos".
insert into gederefact (ccodigousu, cidopcion)
select ccodigousu, to_char(menu, 'FM00') || to_char(bar, 'FM00')
from (values ('ADMIN', 2, 11), ('CAJERA', 3, 3), ('BODEGA', 2, 2)) as u (ccodigousu, first_menu, last_menu),
     generate_series(first_menu, last_menu) as menu, generate_series(1, 60) as bar;

insert into astipoplan (ctipoplani, cnombtipop, nnumerdias, ndiasxano)
values ('01', 'Quincenal', 15, 360), ('02', 'Mensual', 30, 360), ('03', 'Semanal', 7, 364);
insert into ascondlabo (ccondlabor, cnombcondl) values ('01', 'En propiedad'), ('02', 'Interino');
insert into asinttrab (cinstasoc, cnombinsti) values ('0001', 'Industrias Valle Azul S.A.');
insert into asnacional (cnacionaso, cnombnacio) values ('CR', 'Costarricense');
insert into asprofesia (cprofesaso, cnombprofe) values ('01', 'Operario');
insert into asestadoci (cestadociv, cnombestci) values ('S', 'Soltero'), ('C', 'Casado');

-- Associates 1001 to 1012; the last one has resigned.
insert into asmaestras (cidasociad, cidasocia2, cnombreaso, cnombrecom, ccedulasoc, ccarneaso, cestasocio, cemailasoc,
                        nsalarioas, nsalarione, dfechainga, ctipoplani, ccondlabor, ccondasoci, cinstuasoc, ccodtipcli,
                        cdireccaso, ctelecelul, cnacionaso, cprofesaso, cestadociv)
select 1000 + n, 'E' || 1000 + n, rpad(first, 12) || rpad(second, 12) || given, first || ' ' || second || ' ' || given,
       '30' || 4120000 + n * 731, 770000 + n, case when n = 12 then 'R' else 'A' end,
       'socio' || 1000 + n || '@valleazul.example', 550000 + n * 50000, 450000 + n * 40000, current_date - 400 * n,
       case when n % 4 = 0 then '02' else '01' end, '01', '01', '0001', '0001', 'Cartago centro', '8800-' || 1000 + n,
       'CR', '01', case when n % 2 = 0 then 'C' else 'S' end
from (values (1, 'ARAYA', 'MONGE', 'ANA LUCÍA'), (2, 'BONILLA', 'SOTO', 'CARLOS'), (3, 'CAMPOS', 'ZÚÑIGA', 'DANIELA'),
             (4, 'DELGADO', 'PICADO', 'EDUARDO'), (5, 'ESQUIVEL', 'MORA', 'FABIOLA'), (6, 'FALLAS', 'UREÑA', 'GERARDO'),
             (7, 'GÓMEZ', 'LEIVA', 'HAZEL'), (8, 'HIDALGO', 'QUIRÓS', 'IVÁN'), (9, 'JIMÉNEZ', 'COTO', 'JOHANNA'),
             (10, 'LORÍA', 'SALAS', 'KEVIN'), (11, 'MUÑOZ', 'ACUÑA', 'LAURA'), (12, 'NAVARRO', 'SOLANO', 'MANUEL'))
     as a (n, first, second, given);

insert into asdivision (cidivision, cnombdivis)
values ('01', 'Producción'), ('02', 'Administración'), ('03', 'Distribución');
update asmaestras set cidivision = case when cidasociad::integer % 3 = 0 then '01'
                                        when cidasociad::integer % 3 = 1 then '02' else '03' end;

insert into caparametr (nconstraef) values (1);
insert into gemonedas (ccodmoneda, cdenominac, ncifradeno)
select '001', case when face >= 1000 then 'Billete de ' else 'Moneda de ' end || face, face
from unnest(array[20000, 10000, 5000, 2000, 1000, 500, 100, 50, 25, 10, 5]) as face
union all
select '002', 'Billete de ' || face, face from unnest(array[100, 50, 20, 10, 5, 1]) as face;

insert into cainstbanc (ccodibanca, cnombbanca, cbanactivo)
values ('0001', 'Banco del Valle', 'S'), ('0002', 'Banco Cordillera', 'S');
insert into bainstbanc (ccodibanca, cnombbanca) select ccodibanca, cnombbanca from cainstbanc;
insert into catarjetas (ccodibanca, ccodtarjet, ctipotarje, cnombtarje, ccuentacon)
values ('0001', '0001', 'DB', 'Débito Valle', '1-01-03-002'), ('0001', '0002', 'CR', 'Crédito Valle', '1-01-03-002'),
       ('0002', '0003', 'DB', 'Débito Cordillera', '1-01-03-002'),
       ('0002', '0004', 'CR', 'Crédito Cordillera', '1-01-03-002');
insert into bactasbanc (ccodibanca, cctabancar, cbenefbanc, ccodmoneda, ccuentacon, ctipasient, nconsecdep, cgenasicon,
                        cdepocajas)
values ('0001', '100-01-000123-4', 'Valle Azul, colones', '001', '1-01-02-001', 'DEP', 1, 'S', 'S'),
       ('0001', '100-02-000567-8', 'Valle Azul, dólares', '002', '1-01-02-002', 'DEP', 1, 'S', 'S');
insert into bactasusua (ccodigousu, cctabancar)
select ccodigousu, cctabancar from bactasbanc, unnest(array['ADMIN', 'CAJERA']) as ccodigousu;

-- The suite's options of the storekeeper's processes, every right of them granted to the administrator.
insert into gesistemas (cformasist, menugener) values ('INFPMOVINV', 'INV0309'), ('INFPNDBNCR', 'INV0310');
insert into gederechos (maestro, cidusuario, cingredato, cborrdatos, cmodidatos, cconsdatos, cimpredato, cprocdatos)
values ('INV0309', 'ADMIN', 'S', 'S', 'S', 'S', 'S', 'S'), ('INV0310', 'ADMIN', 'S', 'S', 'S', 'S', 'S', 'S');

-- The users who may adjust the inventory with a supervisor's permission.
insert into fausuajust (ccodigousu) values ('ADMIN');

-- The associates' positions.
insert into gecodigosv (ctipo, ccodigo, cdetalle)
values ('04', '01', 'Administrativo'), ('04', '02', 'Operativo'), ('04', '03', 'Docente');
