-- Purchase returns: a line's part of the document's other charges goes back to the supplier with the first return
-- of that line only, so the line remembers what it gave back.
alter table cpdetadocu add column ncargodevu numeric(15,2) not null default 0; -- charge share already returned
