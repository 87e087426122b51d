-- Logs, menu rights and desktop shortcuts.

-- The history database, named by gecompania.cbasehisto.
create schema histo;

-- One logged statement.
create table gelogsqlse (
    dfecregistro timestamp,                                 -- work date with workstation time
    cnomaplica varchar(20) collate es not null default '',  -- application code
    cnommaquin varchar(100) collate es not null default '', -- machine name
    cnomusuari varchar(100) collate es not null default '', -- signed-on user
    csentenreg text collate es not null default ''          -- statement text
);

-- One error reaching the central handler.
create table gecerrores (
    nerrorcode integer not null default 0,                   -- error number
    cmethodoer varchar(250) collate es not null default '',  -- routine where it arose
    nnumelinea integer,                                      -- line number, empty for statements
    cformulari varchar(100) collate es not null default '',  -- current form name
    codusuario varchar(20) collate es not null default '',   -- signed-on user
    cdetallerr varchar(4000) collate es not null default '', -- error description
    ceterminal varchar(100) collate es not null default '',  -- workstation network identity
    dfechaerro timestamp                                     -- work date with server time
);

-- One audited action (its date comes from a table default).
create table histo.gebitacora (
    ccodusuari varchar(20) collate es not null default '',  -- user
    cdetallesi varchar(250) collate es not null default '', -- description of the current option
    cllaveactu varchar(499) collate es not null default '', -- audit text
    cformasist varchar(100) collate es not null default '', -- form name
    caccioneje varchar(2) collate es not null default '',   -- action code
    ccodaplica varchar(20) collate es not null default '',  -- module code
    cnombtabla varchar(60) collate es not null default '',  -- table being maintained
    cidasociad varchar(20) collate es not null default '',  -- associate
    aplication varchar(20) collate es not null default '',  -- application code
    cbasedatos varchar(100) collate es not null default '', -- main database name
    dfecharegi timestamp default localtimestamp             -- when the row was written
);

-- Menu right granted to a user.
create table gederefact (
    ccodigousu varchar(20) collate es not null default '', -- user
    cidopcion  varchar(4) collate es not null default '',  -- menu and bar number
    primary key (ccodigousu, cidopcion)
);

-- Desktop shortcut of a user.
create table fashortcut (
    ccodigousu varchar(20) collate es not null default '',  -- owner
    cidopcion  varchar(4) collate es not null default '',   -- menu and running bar number
    cmenu      varchar(2) collate es not null default '',   -- menu number
    cdescripci varchar(100) collate es not null default '', -- shortcut name
    cpathimage varchar(250) collate es not null default '', -- icon picture path
    ctipoprogr varchar(10) collate es not null default '',  -- always empty
    cnombclase varchar(60) collate es not null default '',  -- always empty
    cnomprogra varchar(250) collate es not null default '', -- action text
    nposicionx integer not null default 0,                  -- icon x position
    nposiciony integer not null default 0,                  -- icon y position
    primary key (ccodigousu, cidopcion)
);

-- The one version record.
create table faversione (
    cpathactua varchar(250) collate es not null default '', -- path updates are delivered from
    dfechaactu date,                                        -- date of the last update
    cutifacele varchar(1) collate es not null default 'N'   -- electronic invoicing in use
);
