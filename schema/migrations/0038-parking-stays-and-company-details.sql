-- The stays of vehicles in the parking lot, one row for each entry, which the parking receipts print by the plate.
-- The entry form that records them is not built yet.
create table faentparqu (
    nconsentra bigint generated always as identity primary key, -- the stay
    cnumplacas varchar(15) collate es not null,               -- the vehicle's plate
    dfecingres timestamp not null,                            -- entry date and time
    choringres varchar(11) collate es not null default '',    -- entry time as shown
    dfecsalida timestamp,                                     -- exit date and time; null while the vehicle is in
    chorsalida varchar(11) collate es not null default ''     -- exit time as shown
);
create index faentparqu_plate on faentparqu (cnumplacas, dfecingres desc);

-- The company's description, telephone and e-mail that some installations' invoice layouts show; the first row
-- counts.
create table fadetacomp (
    cdescripci varchar(250) collate es not null default '',   -- the company's description
    cnumtelefo varchar(50) collate es not null default '',    -- its telephone
    cemailcomp varchar(100) collate es not null default ''    -- its e-mail
);
