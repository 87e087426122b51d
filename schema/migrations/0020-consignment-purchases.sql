-- Consignment purchases: goods that a supplier leaves in the warehouses, owed through his consignment account until
-- they are sold; their lines, the commission log of the scheme that pays suppliers a share, and the routines and view
-- that the consignment form and the purchase return call.

-- A consignment purchase: the supplier's invoice, in force ("N") or voided ("A").
create table cpconsigna (
    nconsecuti serial primary key,                           -- identity, the number in the movement key
    cnumdocume varchar(20) collate es not null default '',   -- the supplier's invoice number
    ccodprovee varchar(4) collate es not null default '',    -- supplier
    cstatdocum varchar(1) collate es not null default 'N',   -- N in force, A voided
    ccodigousu varchar(20) collate es not null default '',   -- user who saved it
    cnotadocum varchar(250) collate es not null default '',  -- observation
    dfechacrea timestamp,                                    -- work date of the save
    dfechdocum timestamp,                                    -- invoice date
    nmontoneto numeric(15,2) not null default 0,             -- quantity times price, document currency
    nmontoimpu numeric(15,2) not null default 0,             -- tax
    nmontodesc numeric(15,2) not null default 0,             -- discount
    nmontotota numeric(15,2) not null default 0,             -- total
    ccodmoneda varchar(3) collate es not null default '',    -- document currency
    ctipasient varchar(3) collate es not null default '',    -- journal entry type
    cnumasient varchar(10) collate es not null default '',   -- journal entry number
    ntotproduc numeric(15,4) not null default 0,             -- quantity received
    nsaldoprod numeric(15,4) not null default 0,             -- quantity still on consignment
    nporceimpu numeric(15,2) not null default 0,             -- tax percentage, kept by older databases
    cllaveactu varchar(1) collate es not null default 'S'    -- S: its movement keys carry twenty digits
);
-- A supplier's invoice number is used once, in any state.
create unique index cpconsigna_supplier_number on cpconsigna (ccodprovee, cnumdocume);

-- The lines of a consignment: one per product and warehouse.
create table cpdeconsig (
    nidlinea serial primary key,
    nconsecuti integer not null,                             -- the consignment
    cnumproduc varchar(15) collate es not null default '',   -- product
    ccodbodega varchar(4) collate es not null default '',    -- warehouse that received the goods
    cdescprodu varchar(200) collate es not null default '',  -- product name
    cunimedida varchar(4) collate es not null default '',    -- unit
    npreciouni numeric(15,2) not null default 0,             -- unit price, document currency
    ncantidad numeric(15,4) not null default 0,              -- quantity received
    ndescuento numeric(15,2) not null default 0,             -- discount percentage
    npreciotot numeric(15,2) not null default 0,             -- line total, tax included
    nmtoimpues numeric(15,2) not null default 0,             -- tax
    ccuentacon varchar(35) collate es not null default '',   -- the line's account
    nmontodesc numeric(15,2) not null default 0,             -- discount amount
    nsaldoprod numeric(15,4) not null default 0,             -- quantity still on consignment
    ccodcentro varchar(4) collate es not null default ''     -- cost centre
);
create index on cpdeconsig (nconsecuti);

-- The commission log of consignments, where suppliers are paid a share of what they leave.
create table crbitconsi (
    nidlinea serial primary key,
    cnumdocume varchar(20) collate es not null default '',   -- the consignment's invoice number
    ccodprovee varchar(4) collate es not null default '',    -- supplier
    cnumproduc varchar(15) collate es not null default '',   -- product
    ncantidad numeric(15,4) not null default 0,              -- quantity
    npreciouni numeric(15,2) not null default 0,             -- unit price
    npreciotot numeric(15,2) not null default 0,             -- line total
    nporcomisi numeric(15,2) not null default 0,             -- commission percentage
    ccodbodega varchar(4) collate es not null default '',    -- warehouse
    dfechacrea timestamp not null default current_timestamp  -- when it was logged
);

-- Logs one line of a consignment under the commission scheme.
create function usp_ins_cxp_registrobitacoracompraconsig_filter(
    prmcnumdocume varchar, prmccodprovee varchar, prmcnumproduc varchar, prmncantidad numeric,
    prmnpreciouni numeric, prmnpreciotot numeric, prmnporcomisi numeric, prmccodbodega varchar)
returns table (nresultado integer)
language sql as $$
    insert into crbitconsi (cnumdocume, ccodprovee, cnumproduc, ncantidad, npreciouni, npreciotot, nporcomisi,
                            ccodbodega)
    values (prmcnumdocume, prmccodprovee, prmcnumproduc, prmncantidad, prmnpreciouni, prmnpreciotot, prmnporcomisi,
            prmccodbodega)
    returning 1
$$;

-- Sets a product's unit cost after a purchase return, where the installation keeps it by this routine.
create function usp_gen_cxp_actupreccostre_filter(prmcnumproduc varchar, prmnpreciouni numeric)
returns table (nresultado integer)
language sql as $$
    update inproducto set npreciouni = round(prmnpreciouni, 2) where cnumproduc = prmcnumproduc
    returning 1
$$;

-- The consignments that the consignment form offers to show again, in any state.
create view vwconsigna as
select c.cnumdocume, c.ccodprovee, coalesce(p.ccompania, '') as ccompania, c.dfechacrea, c.nconsecuti
from cpconsigna c left join cpprovedor p on p.ccodprovee = c.ccodprovee;

-- The lines of one consignment as the consignment form loads them for reprinting, with the supplier's accounts and
-- the product's tax rate.
create function usp_sel_cxp_cargacompracons_filter(prmnconsecuti numeric)
returns table (cnumdocume varchar, ccodprovee varchar, cctaconsig varchar, ccompania varchar, cnocobrimp varchar,
               cnotadocum varchar, ccodbodega varchar, ncantidad numeric, cnumproduc varchar, cdescprodu varchar,
               cunimedida varchar, ccodcentro varchar, ccuentacon varchar, npreciouni numeric, nimpuestos numeric,
               cdesbodega varchar)
language sql stable as $$
    select c.cnumdocume, c.ccodprovee, coalesce(p.cctaconsig, ''), coalesce(p.ccompania, ''),
           coalesce(p.cnocobrimp, ''), c.cnotadocum, d.ccodbodega, d.ncantidad, d.cnumproduc, d.cdescprodu,
           d.cunimedida, d.ccodcentro, d.ccuentacon, d.npreciouni, coalesce(i.nimpuestos, 0),
           coalesce(b.cdesbodega, '')
    from cpconsigna c
    join cpdeconsig d on d.nconsecuti = c.nconsecuti
    left join cpprovedor p on p.ccodprovee = c.ccodprovee
    left join inproducto i on i.cnumproduc = d.cnumproduc
    left join inbodegas b on b.ccodbodega = d.ccodbodega
    where c.nconsecuti = prmnconsecuti
    order by d.nidlinea
$$;

-- The columns of a consignment's spreadsheet, in their order; its presence gives the consignment form its search,
-- reprint and import.
create function usp_sel_cxp_getparamarchexc_all()
returns table (ncolumna integer, ccolumna varchar)
language sql immutable as $$
    values (1, 'cnumproduc'::varchar), (2, 'ccodbodega'), (3, 'ncantidad'), (4, 'npreciouni')
$$;

-- The cost centres that inventory uses are distributed by currency: a consignment in a currency offers those of it.
alter table codistcdep1 add column ccodmoneda varchar(3) collate es not null default ''; -- currency
create or replace view vr_modulos_ccostoxdepto as
select c.ccodcentro, c.cdescentro, c.cmodifinv, c.cmodiffact, coalesce(d.ccodmoneda, '') as ccodmoneda
from cocentcost c left join codistcdep1 d on d.ccodcentro = c.ccodcentro;
