-- Physical count sheets: a sheet stays in the current tables until it is processed, when it moves to the history
-- tables with its entry and processing date.
create table inencfisic (
    nconfisico numeric(10,0) not null primary key,          -- sheet number
    dfechacrea timestamp,                                   -- reference date and time of the count
    ccodbodega varchar(4) collate es not null default '',   -- warehouse
    ccodigousu varchar(20) collate es not null default '',  -- user who created the sheet
    cobservaci varchar(240) collate es not null default '', -- observations
    ncostofisi numeric(15,2) not null default 0,            -- always 0
    ncostoexis numeric(15,2) not null default 0,            -- always 0
    cnumasient varchar(10) collate es not null default '',  -- journal entry number, filled in history
    ctipasient varchar(3) collate es not null default '',   -- journal entry type, filled in history
    dfechaapli timestamp                                    -- processing date, filled in history
);

create table indetfisic (
    nconfisico numeric(10,0) not null,                      -- sheet number
    cnumproduc varchar(15) collate es not null,             -- product
    clote varchar(15) collate es not null default '',       -- lot, empty for a product without lots
    nexistenci numeric(18,4) not null default 0,            -- book quantity recorded for the sheet
    nexistfisi numeric(18,4) not null default 0,            -- counted quantity
    primary key (nconfisico, cnumproduc, clote)
);

create table inhencfisi (like inencfisic including defaults including constraints including indexes);
create table inhdetfisi (like indetfisic including defaults including constraints including indexes);

-- Shelves, the products placed on them, and the counts made shelf by shelf, which a count sheet may take its counted
-- quantities from. They are filled outside the program.
create table inestantes (
    cidestante varchar(10) collate es not null primary key, -- shelf
    cdesestant varchar(60) collate es not null default ''   -- description
);

create table inproxesta (
    cnumproduc varchar(15) collate es not null,             -- product
    cidestante varchar(10) collate es not null,             -- shelf
    primary key (cnumproduc, cidestante)
);

create table inencaxest (
    nconfisico numeric(10,0) not null primary key,          -- shelf count number, its own numbering
    cidestante varchar(10) collate es not null default '',  -- shelf
    dfechacrea timestamp,                                   -- date of the count
    cestadofis varchar(1) collate es not null default 'P'   -- P pending, A applied to a count sheet
);

create table indetaxest (
    nconfisico numeric(10,0) not null,                      -- shelf count number
    cnumproduc varchar(15) collate es not null,             -- product
    nexistfisi numeric(18,4) not null default 0,            -- quantity counted on the shelf
    primary key (nconfisico, cnumproduc)
);
