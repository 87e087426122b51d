-- The divisions of the employer that associates belong to (asmaestras.cidivision), which receipts print by name.
create table asdivision (
    cidivision varchar(10) collate es not null default '',  -- division code
    cnombdivis varchar(100) collate es not null default '', -- division name
    primary key (cidivision)
);
