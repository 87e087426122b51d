-- Products, categories, units and price lists.

-- One product category.
create table incateprod (
    ccateprodu varchar(4) collate es not null default '',  -- code
    cdesccateg varchar(60) collate es not null default '', -- name
    ccuentauti varchar(35) collate es not null default '', -- sales income account
    ctipoctain varchar(1) collate es not null default 'C', -- income account: C category, I client
    ccuentacos varchar(35) collate es not null default '', -- cost of goods account
    ctipoctaco varchar(1) collate es not null default 'C', -- cost account: C category, G client
    ccuentaimp varchar(35) collate es not null default '', -- sales tax account
    ccuentadev varchar(35) collate es not null default '', -- customer returns account
    ccuentades varchar(35) collate es not null default '', -- customer discounts account
    ccuentaing varchar(35) collate es not null default '', -- cost rise income account
    ccuentagas varchar(35) collate es not null default '', -- cost fall expense account
    ccuentadep varchar(35) collate es not null default '', -- supplier discounts account
    ccuentaap  varchar(35) collate es not null default '', -- layaway income account
    ccuentaiva varchar(35) collate es not null default '', -- purchase tax account
    ccuentaut2 varchar(35) collate es not null default '', -- off-line income account
    ccuentaco2 varchar(35) collate es not null default '', -- off-line cost account
    ccuentaim2 varchar(35) collate es not null default '', -- third off-line account
    nporcdescu numeric(9,4) not null default 0,            -- default and largest unsupervised discount
    nporcutil  numeric(9,4) not null default 0,            -- default profit percentage
    nporcfrecu numeric(9,4) not null default 0,            -- frequent-customer points percentage
    nindiccatg integer not null default 0,                 -- category index
    ccodprecat varchar(10) collate es not null default '', -- category prefix
    cpermimenu varchar(1) collate es not null default 'N', -- may be in the daily menu
    caplicodpe varchar(1) collate es not null default 'N', -- weight bar codes; empty counts as S
    cpermvent0 varchar(1) collate es not null default 'N', -- may be sold beyond stock
    cconcgasto varchar(10) collate es not null default '', -- expense concept
    cidingreso varchar(10) collate es not null default '', -- income kind
    nimpuestos numeric(9,4) not null default 0,            -- default tax percentage
    ccodtarimp varchar(4) collate es not null default '',  -- default tax tariff
    ccodacteco varchar(10) collate es not null default '', -- economic activity
    ccuentancr varchar(35) collate es not null default '', -- credit-note account
    ccuencuota varchar(35) collate es not null default '', -- extraordinary instalment account
    primary key (ccateprodu)
);

-- One tax tariff.
create table intarimpue (
    ccodtarimp varchar(4) collate es not null default '',   -- code
    cdescripta varchar(100) collate es not null default '', -- description
    nporcentaj numeric(9,4) not null default 0,             -- tax percentage
    primary key (ccodtarimp)
);

-- One economic activity.
create table inactiecon (
    ccodacteco varchar(10) collate es not null default '',  -- code
    cdescactec varchar(250) collate es not null default '', -- description
    primary key (ccodacteco)
);

-- One product.
-- Every sale updates its products' rows: room left on each page keeps the new version beside the old, so that the
-- update touches no index.
create table inproducto (
    cnumproduc varchar(15) collate es not null default '',         -- code, zero-padded
    cnomproduc varchar(60) collate es not null default '',         -- name
    cnomingles varchar(60) collate es not null default '',         -- English name
    crutafoto  varchar(250) collate es not null default '',        -- photo path
    crutapdf   varchar(250) collate es not null default '',        -- document path
    ccodprohac varchar(100) collate es not null default '',        -- CABYS code
    ccodacteco varchar(10) collate es not null default '',         -- economic activity
    cpartiaran varchar(12) collate es not null default '',         -- customs tariff heading
    cprodprove varchar(15) collate es not null default '',         -- supplier's code for the product
    ccodenvase varchar(10) collate es not null default '',         -- container code
    ccateprodu varchar(4) collate es not null default '',          -- category
    cunimedida varchar(4) collate es not null default '',          -- unit of measure
    ccodprovee varchar(4) collate es not null default '',          -- usual supplier
    ctipoperac varchar(2) collate es not null default '',          -- operation type
    cidlinea   varchar(10) collate es not null default '',         -- default receivable line
    ccidcatego varchar(4) collate es not null default '',          -- category type
    cestatuspr varchar(4) collate es not null default '',          -- product status
    ccodpresup varchar(20) collate es not null default '',         -- budget code
    ccodlispre varchar(4) collate es not null default '',          -- own price list
    ccodtarimp varchar(4) collate es not null default '',          -- tax tariff
    nimpuestos numeric(10,4) not null default 0,                   -- tax percentage
    nporcdescu numeric(15,4) not null default 0,                   -- default discount percentage
    nexistenci numeric(18,4) not null default 0,                   -- stock over all warehouses
    ntotal     numeric(18,4) generated always as (nexistenci) stored, -- total on hand, kept by the database
    nexisorden numeric(18,4) not null default 0,                   -- quantity on order
    nminexiste numeric(18,4) not null default 0,                   -- minimum stock
    nmaxexiste numeric(18,4) not null default 0,                   -- maximum stock
    clocalizac varchar(20) collate es not null default '',         -- storage location
    cnumeserie varchar(30) collate es not null default '',         -- serial number
    nmntoestib numeric(18,4) not null default 0,                   -- stowage amount
    dfechaprod date,                                               -- creation date
    ngalonajes numeric(18,4) not null default 0,                   -- gallons
    nmaxvenmes numeric(18,4) not null default 0,                   -- monthly maximum per associate
    nporcensub integer not null default 0,                         -- subsidy percentage
    ncantsubsi integer not null default 0,                         -- subsidy uses per day
    nunidadori integer not null default 0,                         -- unit quantity in supplier XML documents
    nunidadreg integer not null default 0,                         -- quantity recorded for that unit
    cmaneexist varchar(1) collate es not null default 'S',         -- keeps stock
    cexistlote varchar(1) collate es not null default 'N',         -- keeps stock by lot
    cdecimales varchar(1) collate es not null default 'N',         -- fractions may be sold
    cpermventa varchar(1) collate es not null default 'N',         -- may be sold
    cpermconsu varchar(1) collate es not null default 'N',         -- internal consumption allowed
    cgeneracxp varchar(1) collate es not null default 'N',         -- consignment, each sale creates a payable
    cgencompro varchar(1) collate es not null default 'N',         -- creates a supplier payment commitment
    cnumserie  varchar(1) collate es not null default 'N',         -- serial numbers asked at sale
    cveronline varchar(1) collate es not null default 'N',         -- shown on the web
    cuticodiex varchar(1) collate es not null default 'N',         -- uses external codes
    cutiparque varchar(1) collate es not null default 'N',         -- used for parking
    cprodinact varchar(1) collate es not null default 'N',         -- inactive
    cimpreobli varchar(1) collate es not null default 'N',         -- printing is compulsory
    cvalmaxven varchar(1) collate es not null default 'N',         -- monthly maximum applies
    cvalidsubs varchar(1) collate es not null default 'N',         -- subsidised
    cvalidsoli varchar(1) collate es not null default 'N',         -- needs a requester
    cexibitaco varchar(1) collate es not null default 'N',         -- stock controlled through a log
    caplisubsi varchar(1) collate es not null default 'N',         -- subsidy applies
    cprecbarra varchar(1) collate es not null default 'N',         -- bar code carries the price
    cproesserv varchar(1) collate es not null default 'N',         -- is a service
    cligamecan varchar(1) collate es not null default 'N',         -- tied to a mechanic
    cprodsubsi varchar(1) collate es not null default 'N',         -- subsidised product
    ccafeteria varchar(1) collate es not null default 'N',         -- cafeteria product
    ccuentacat varchar(1) collate es not null default 'N',         -- uses the category's income account
    cusacatpro varchar(1) collate es not null default 'N',         -- has several categories
    cmanprecve varchar(1) collate es not null default 'N',         -- keep the price when cost falls
    npreciouni numeric(18,4) not null default 0,                   -- unit cost (form shows two decimals)
    npreciorea numeric(18,4) not null default 0,                   -- replacement cost
    cpreciorea varchar(1) collate es not null default 'N',         -- price is based on replacement cost
    nmtoutilid numeric(15,2) not null default 0,                   -- profit percentage
    nprecioven numeric(15,2) not null default 0,                   -- sale price before tax
    ccalcpreci varchar(1) collate es not null default 'N',         -- price is computed from cost
    cmodipreci varchar(1) collate es not null default 'N',         -- price may change at sale
    cvariaprec varchar(1) collate es not null default 'N',         -- priced per price list
    ctipvaluac varchar(1) collate es not null default 'P',         -- valuation P, C, F or L
    ccodmoneda varchar(3) collate es not null default '',          -- currency of the price
    nporcmerma numeric(9,4) not null default 0,                    -- shrinkage as a recipe component
    npormelmas numeric(9,4) not null default 0,                    -- shrinkage percentage
    cexoinvfis varchar(1) collate es not null default 'N',         -- exempt from counts for zero cost
    nprecioxum numeric(15,2) not null default 0,                   -- price per unit of measure
    cunimedeti varchar(5) collate es not null default '',          -- unit printed with that price
    csubvencio varchar(1) collate es not null default 'N',         -- takes part in restaurant subsidies
    dfecultent timestamp,                                          -- date of the last entry
    cdocuentra varchar(20) collate es not null default '',         -- document of the last entry
    ncantentra numeric(18,4) not null default 0,                   -- quantity of the last entry
    dfecultsal timestamp,                                          -- date of the last exit
    cdocusalid varchar(20) collate es not null default '',         -- document of the last exit
    ncantsalid numeric(18,4) not null default 0,                   -- quantity of the last exit
    cmarcaprod varchar(100) collate es not null default '',        -- brand
    cmodelopro varchar(100) collate es not null default '',        -- model
    nanchoprod numeric(15,2) not null default 0,                   -- width in centimetres
    naltoprodu numeric(15,2) not null default 0,                   -- height in centimetres
    npesoprodu numeric(15,2) not null default 0,                   -- net weight in grams
    nbrutoprod numeric(15,2) not null default 0,                   -- gross weight in grams
    cespeciuno varchar(100) collate es not null default '',        -- first characteristic name
    cespecidos varchar(100) collate es not null default '',        -- second characteristic name
    cespectres varchar(100) collate es not null default '',        -- third characteristic name
    cvaloreuno varchar(100) collate es not null default '',        -- first characteristic value
    cvaloredos varchar(100) collate es not null default '',        -- second characteristic value
    cvalortres varchar(100) collate es not null default '',        -- third characteristic value
    ccodfamili varchar(4) collate es not null default '',          -- family
    ccodsubfam varchar(6) collate es not null default '',          -- sub-family
    cutilalqui varchar(1) collate es not null default 'N',         -- is rented out
    cestadoalq varchar(1) collate es not null default 'D',         -- D available, M maintenance, A rented
    dfechamant date,                                               -- next maintenance date
    ndiasmante numeric(10,0) not null default 0,                   -- days to the next maintenance
    ccodstatve varchar(4) collate es not null default '',          -- sales status
    ccodstatco varchar(4) collate es not null default '',          -- purchase status
    ccodstatro varchar(4) collate es not null default '',          -- rotation status
    ccodcompra varchar(4) collate es not null default '',          -- buyer
    ncantpexte numeric(15,2) not null default 0,                   -- units in the outer pack
    ncantpinte numeric(15,2) not null default 0,                   -- units in the inner pack
    nmtorotaci numeric(15,2) not null default 0,                   -- computed rotation
    cproduvent varchar(1) collate es not null default 'N',         -- tied to the sales budget
    cidsubdepa varchar(10) collate es not null default '',         -- sales-report sub-category
    nprecioxun numeric(15,2) not null default 0,                   -- price of one loose unit
    cpervenxun varchar(1) collate es not null default 'N',         -- sold by loose units (storage is free)
    ncantxempa integer not null default 0,                         -- units per pack (storage is free)
    nprecosxun numeric(15,2) not null default 0,                   -- cost of one loose unit (storage free)
    cproducdes varchar(1) collate es not null default 'N',         -- discontinued, left out of counts
    cactiprodu varchar(1) collate es not null default 'N',         -- asset product, left out of counts
    cusaimpues varchar(1) collate es not null default 'N',         -- uses taxes
    primary key (cnumproduc)
) with (fillfactor = 90);
create index on inproducto (cnomproduc);
-- A search for a part of the name ("contiene") compares in the database's own collation, as the columns' cannot match
-- patterns; trigrams of that same expression let it skip the products that cannot match.
create index inproducto_cnomproduc_trigrams on inproducto using gin ((cnomproduc collate "default") gin_trgm_ops);
create index on inproducto (ccateprodu);

-- Operation type allowed for a product.
create table intipopera (
    cnumproduc varchar(15) collate es not null default '', -- product
    ccodoperac varchar(2) collate es not null default '',  -- operation type
    primary key (cnumproduc, ccodoperac)
);

-- One unit of measure.
create table inunidades (
    cunimedida varchar(4) collate es not null default '',  -- code
    cnomunidad varchar(60) collate es not null default '', -- name
    cnombcorto varchar(4) collate es not null default '',  -- short name
    nfactoruni numeric(10,4) not null default 0,           -- weight factor, 0 none
    cvalidguar varchar(1) collate es not null default 'N', -- stops automatic line storing
    nvalordefe numeric(10,4) not null default 1,           -- default quantity
    cunidhacie varchar(20) collate es not null default '', -- tax authority's unit code
    primary key (cunimedida)
);

-- One unit of the tax authority.
create table inunihacie (
    cunidhacie varchar(20) collate es not null default '',  -- code
    cnombunime varchar(100) collate es not null default '', -- name
    primary key (cunidhacie)
);

-- Conversion between two units.
create table inconvunid (
    cllaveconv varchar(8) collate es not null default '', -- larger unit followed by smaller unit
    cunimedida varchar(4) collate es not null default '', -- larger unit
    cunimedid1 varchar(4) collate es not null default '', -- smaller unit
    nconversio numeric(13,4) not null default 0,          -- smaller units per larger unit
    primary key (cllaveconv)
);

-- One price list.
create table intipclien (
    ccodtipcli varchar(4) collate es not null default '',  -- code
    cnomtipcli varchar(60) collate es not null default '', -- name
    primary key (ccodtipcli)
);

-- Price of a product in a price list.
create table inutilprod (
    cllaveutil varchar(19) collate es not null default '', -- product code followed by list code
    cnumproduc varchar(15) collate es not null default '', -- product
    ccodtipcli varchar(4) collate es not null default '',  -- price list
    nmtoutilid numeric(15,2) not null default 0,           -- profit percentage
    nporcutili numeric(15,2) not null default 0,           -- copy of the profit percentage
    nprecioven numeric(15,2) not null default 0,           -- sale price before tax
    primary key (cllaveutil)
);
create index on inutilprod (cnumproduc, ccodtipcli);

-- One sales status.
create table inestatusv (
    ccodstatve varchar(4) collate es not null default '',   -- code
    cdescripci varchar(100) collate es not null default '', -- description
    primary key (ccodstatve)
);

-- One purchase status.
create table inestatusc (
    ccodstatco varchar(4) collate es not null default '',   -- code
    cdescripci varchar(100) collate es not null default '', -- description
    primary key (ccodstatco)
);

-- One rotation status.
create table inestatusr (
    ccodstatro varchar(4) collate es not null default '',   -- code
    cdescripci varchar(100) collate es not null default '', -- description
    primary key (ccodstatro)
);

-- One buyer.
create table inrotcompr (
    ccodcompra varchar(4) collate es not null default '',   -- code
    cdescripci varchar(100) collate es not null default '', -- name
    primary key (ccodcompra)
);

-- One product status.
create table inestatupr (
    cestatuspr varchar(4) collate es not null default '',   -- code
    cnombresta varchar(100) collate es not null default '', -- name
    cpermventa varchar(1) collate es not null default 'N',  -- allows sales
    primary key (cestatuspr)
);

-- One category type.
create table icategprod (
    ccidcatego varchar(4) collate es not null default '',   -- code
    cdescripci varchar(100) collate es not null default '', -- description
    primary key (ccidcatego)
);

-- One sales-report sub-category.
create table fasubdepar (
    cidsubdepa varchar(10) collate es not null default '',  -- code
    cdescripci varchar(100) collate es not null default '', -- description
    primary key (cidsubdepa)
);

-- One budget code.
create table incodpresu (
    ccodpresup varchar(20) collate es not null default '',  -- code
    cdescodpre varchar(100) collate es not null default '', -- description
    ccuentacon varchar(35) collate es not null default '',  -- account
    primary key (ccodpresup)
);

-- One CABYS goods or service code.
create table incodcabys (
    ccodihacie varchar(100) collate es not null default '',  -- code
    cnombservi varchar(4000) collate es not null default '', -- description
    cimpuehaci varchar(20) collate es not null default '',   -- its tax
    primary key (ccodihacie)
);

-- One product family.
create table infamiprod (
    ccodfamili varchar(4) collate es not null default '',   -- code
    ccateprodu varchar(4) collate es not null default '',   -- category
    cdescripci varchar(100) collate es not null default '', -- description
    primary key (ccodfamili)
);

-- One sub-family.
create table insubfampr (
    ccodsubfam varchar(6) collate es not null default '',   -- code
    ccodfamili varchar(4) collate es not null default '',   -- family
    cdescripci varchar(100) collate es not null default '', -- description
    primary key (ccodfamili, ccodsubfam)
);

-- One use of a sold product.
create table inusodesch (
    ccodigodes varchar(5) collate es not null default '',  -- code
    cdescdesch varchar(40) collate es not null default '', -- description
    primary key (ccodigodes)
);

-- One general category, which groups categories at installation E048.
create table incatgener (
    ccodigocat varchar(10) collate es not null default '',  -- code
    cdescripci varchar(100) collate es not null default '', -- description
    primary key (ccodigocat)
);

-- The general category of a category.
create table incatxgene (
    ccateprodu varchar(4) collate es not null default '',  -- category
    ccodigocat varchar(10) collate es not null default '', -- general category
    primary key (ccateprodu)
);

-- Gives every product of a category the category's tax percentage and, when one is given, its tax tariff. Refuses a
-- tariff that the list lacks.
create function usp_upd_inventario_actuimpucatprod_filter(
    prmusuario varchar, prmccateprodu varchar, prmnimpuestos numeric, prmccodtarimp varchar default null,
    out cprodujoin varchar, out cmensajeus varchar)
language plpgsql as $$
begin
    if prmccodtarimp is not null and not exists (select from intarimpue where ccodtarimp = prmccodtarimp) then
        cprodujoin := 'S';
        cmensajeus := 'La tarifa de impuesto ' || prmccodtarimp || ' no existe';
        return;
    end if;
    update inproducto
    set nimpuestos = prmnimpuestos, ccodtarimp = coalesce(prmccodtarimp, ccodtarimp)
    where ccateprodu = prmccateprodu;
    cprodujoin := 'N';
    cmensajeus := '';
end $$;

-- The same at installation 0340.
create function usp_upd_inv_actualizaimpuxcategoria_filter(
    prmusuario varchar, prmccateprodu varchar, prmnimpuestos numeric, prmccodtarimp varchar default null,
    out cprodujoin varchar, out cmensajeus varchar)
language sql as $$
    select * from usp_upd_inventario_actuimpucatprod_filter(prmusuario, prmccateprodu, prmnimpuestos, prmccodtarimp)
$$;

-- Gives every product of a category an economic activity. Refuses one that the list lacks.
create function usp_upd_inventario_actuactecon_filter(
    prmusuario varchar, prmccateprodu varchar, prmccodacteco varchar, out cprodujoin varchar, out cmensajeus varchar)
language plpgsql as $$
begin
    if not exists (select from inactiecon where ccodacteco = prmccodacteco) then
        cprodujoin := 'S';
        cmensajeus := 'La actividad económica ' || prmccodacteco || ' no existe';
        return;
    end if;
    update inproducto set ccodacteco = prmccodacteco where ccateprodu = prmccateprodu;
    cprodujoin := 'N';
    cmensajeus := '';
end $$;

-- The general categories; "All" lists every one, any other text the one of that code.
create function usp_sel_inventario_cargarcatgenpro_filter(prmfiltro varchar)
returns table (cdescripci varchar, ccodigocat varchar)
language sql stable as $$
    select g.cdescripci, g.ccodigocat from incatgener g
    where prmfiltro = 'All' or g.ccodigocat = prmfiltro
    order by g.cdescripci, g.ccodigocat
$$;

-- The general category of a category.
create function usp_sel_inventario_buscarcatgenpro_filter(prmccateprodu varchar)
returns table (ccategener varchar)
language sql stable as $$
    select x.ccodigocat from incatxgene x where x.ccateprodu = prmccateprodu
$$;

-- Sets or, with an empty code, removes the general category of a category.
create function usp_upd_inventario_actuacatgenprod_filter(prmccodigocat varchar, prmccateprodu varchar)
returns void
language sql as $$
    delete from incatxgene where ccateprodu = prmccateprodu;
    insert into incatxgene (ccateprodu, ccodigocat) select prmccateprodu, prmccodigocat where prmccodigocat <> '';
$$;

-- The categories with their general categories, for the printed list.
create function usp_sel_inventario_repocatgenprodu_filter(prmfiltro varchar)
returns table (ccateprodu varchar, cdesccateg varchar, ccodigocat varchar, cdescripci varchar)
language sql stable as $$
    select c.ccateprodu, c.cdesccateg, coalesce(g.ccodigocat, ''), coalesce(g.cdescripci, '')
    from incateprod c
    left join incatxgene x on x.ccateprodu = c.ccateprodu
    left join incatgener g on g.ccodigocat = x.ccodigocat
    where prmfiltro = 'All' or g.ccodigocat = prmfiltro
    order by coalesce(g.cdescripci, ''), c.ccateprodu
$$;
