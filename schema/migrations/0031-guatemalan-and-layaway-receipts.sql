-- The electronic-invoice web service's answer for each document, by its number of 15 digits and its register.
create table fabitwebse (
    cnumdocume varchar(15) collate es not null default '',  -- document number, zero-padded
    ccodigocaj varchar(4) collate es not null default '',   -- register
    cnumrespue varchar(60) collate es not null default '',  -- the service's answer number
    cipcaenume varchar(60) collate es not null default '',  -- electronic authorisation code returned with it
    dfechacrea timestamp                                    -- date of the answer
);
create index on fabitwebse (cnumdocume, ccodigocaj);
