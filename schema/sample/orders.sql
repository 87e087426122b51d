-- The guides of the order notes, and the request prefix of each credit line.

insert into inventguia (ccodiguias, ccdescguias) values
    ('0001', 'Entrega en la oficina central'),
    ('0002', 'Retira el cliente en bodega');

update crcodlinea set cprefijoli = 'SP' where cprefijoli = '';
