-- The kind of a supplier's invoice, by which the lines take the tax type of the supplier where the installation does.
alter table cpdocument add column ctipofactu varchar(2) collate es not null default ''; -- FE electronic, blank other
