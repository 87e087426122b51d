-- The restaurant's sale codes, recipes with their ingredients and nutrition, recipe categories and daily menus.

-- A menu type's code takes ten characters.
alter table fatipomenu alter column cidmenu type varchar(10);

-- What a restaurant sale code sells: an article (IN), a recipe (RE) or a combination (any other kind).
create table facodventa (
    cidventa   varchar(4) collate es not null default '',   -- sale code, upper-case letters and digits
    ctipoprodu varchar(2) collate es not null default '',   -- IN article, RE recipe, else a combination
    cidreceta  varchar(20) collate es not null default '',  -- the recipe of an RE code
    cidcombina varchar(20) collate es not null default '',  -- the combination of a combination code
    cnumproduc varchar(15) collate es not null default '',  -- the article of an IN code
    nactivo    integer not null default 1,                  -- 1 active, 0 inactive
    nindiccdve integer not null default 0,                  -- index kept with the code
    primary key (cidventa)
);
create index on facodventa (cidreceta);
create index on facodventa (cnumproduc);

-- A recipe category.
create table facatrecet (
    cidcatrece varchar(20) collate es not null default '',  -- code
    cdecatrece varchar(100) collate es not null default '', -- name
    ccuentacon varchar(35) collate es not null default '',  -- account of the sales income
    nindiccatg integer not null default 0,                  -- index kept with the category
    primary key (cidcatrece)
);

-- A current recipe's header.
create table farecetas (
    cidreceta  varchar(20) collate es not null default '',  -- code, typed when the recipe is created
    cdereceta  varchar(100) collate es not null default '', -- name
    cidcatrece varchar(20) collate es not null default '',  -- category
    nutilidad  numeric(15,2) not null default 0,            -- profit percentage over cost
    nincrement numeric(15,2) not null default 0,            -- increment percentage for external customers
    nprecioven numeric(15,2) not null default 0,            -- fixed sale price
    nrecalcula integer not null default 0,                  -- 0 fixed price, else priced from cost
    cpreparaci text collate es not null default '',         -- preparation
    cruta      text collate es not null default '',         -- picture file
    ntiempprep numeric(15,2) not null default 0,            -- preparation time
    ntiempcocc numeric(15,2) not null default 0,            -- cooking time
    ntiemptota numeric(15,2) not null default 0,            -- total time
    ncantporc  numeric(15,2) not null default 0,            -- portions
    nporcestan numeric(15,2) not null default 0,            -- standard portion
    cmetodcocc varchar(20) collate es not null default '',  -- cooking method
    nproductot numeric(15,2) not null default 0,            -- total production
    csubvencio varchar(1) collate es not null default 'N',  -- subsidised product
    crecetasub varchar(1) collate es not null default 'N',  -- subsidised recipe
    celemprinc varchar(1) collate es not null default 'N',  -- principal element of a combo
    celeminter varchar(1) collate es not null default 'N',  -- interchangeable element of a combo
    ncantelemt integer not null default 0,                  -- elements of the combo
    npreciocom numeric(15,2) not null default 0,            -- sale price of the combo
    cvariaprec varchar(1) collate es not null default 'N',  -- priced by price lists
    caplisubpr varchar(1) collate es not null default '',   -- carried over from history unchanged
    dfechacrea date,                                        -- date of the last save
    nimpuestos numeric(15,2) not null default 0,            -- sales-tax percentage of the recipe
    ccodtarimp varchar(4) collate es not null default '',   -- tax tariff
    ccodacteco varchar(10) collate es not null default '',  -- economic activity
    ccodprohac varchar(100) collate es not null default '', -- tax authority's product code
    primary key (cidreceta)
);
create index on farecetas (cidcatrece);

-- A recipe that is no longer offered.
create table fahrecetas (
    like farecetas including defaults,
    primary key (cidreceta)
);

-- An ingredient of a current recipe.
create table faprodrece (
    cidreceta  varchar(20) collate es not null default '',  -- recipe
    cnumproduc varchar(15) collate es not null default '',  -- product
    ncantidad  numeric(18,4) not null default 0,            -- quantity in the line's unit
    cunimedida varchar(4) collate es not null default '',   -- the line's unit
    npreciouni numeric(18,4) not null default 0,            -- unit cost at the last save
    npreciotot numeric(18,4) not null default 0,            -- line cost at the last save
    dfechacrea date,                                        -- date of the last save
    primary key (cidreceta, cnumproduc)
);

-- An ingredient of a recipe that is no longer offered.
create table fahprodrec (
    like faprodrece including defaults,
    primary key (cidreceta, cnumproduc)
);

-- A nutrition component of a recipe, current or not.
create table fainfnurec (
    cidreceta  varchar(20) collate es not null default '',  -- recipe
    cdescrnutr varchar(100) collate es not null default '', -- component
    nporcnutri numeric(15,2) not null default 0,            -- percentage per portion
    primary key (cidreceta, cdescrnutr)
);

-- A daily menu.
create table famenusoda (
    nidmenu    integer generated by default as identity,    -- number
    cidmenu    varchar(10) collate es not null default '',  -- menu type
    dfechamenu date,                                        -- day served
    cobservaci varchar(250) collate es not null default '', -- remarks
    primary key (nidmenu)
);

-- A recipe offered on a daily menu.
create table fadetamenu (
    nidmenu    integer not null default 0,                  -- daily menu
    cidreceta  varchar(20) collate es not null default '',  -- recipe
    ncantidad  numeric(15,2) not null default 0,            -- quantity offered
    npreciouni numeric(15,2) not null default 0,            -- unit sale price
    ncostounit numeric(15,2) not null default 0,            -- unit cost
    nvendido   numeric(15,2) not null default 0,            -- quantity sold
    primary key (nidmenu, cidreceta)
);

-- A recipe's prices per price list are kept under its code, which takes twenty characters.
alter table inutilprod alter column cnumproduc type varchar(20), alter column cllaveutil type varchar(24);
