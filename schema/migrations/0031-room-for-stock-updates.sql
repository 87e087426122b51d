-- Room on every page of the products and their stock rows, so that a posting's update of a product's stock stays on
-- its page: none of the columns that postings change is indexed, and a row that finds no room on its page moves,
-- which makes the server maintain every index of the table, the trigram index of the names among them. Rows keep
-- their pages until they are next written; what is written from now on leaves the room.
alter table inproducto set (fillfactor = 70);
alter table inexistenc set (fillfactor = 70);
