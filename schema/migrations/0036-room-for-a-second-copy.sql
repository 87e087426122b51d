-- A document updates each of its products and stock rows in one transaction, and the version that it replaces stays
-- on the page until that transaction ends: an update stays on its page only while the page has room for a second
-- copy of every row that the document changes there. A count or a transfer changes every row of a run of products,
-- so that on a page filled to 70 % fewer than half of them found that room, moved, and made the server maintain
-- every index of the table. A product's row (some 400 bytes) leaves room for a copy of each row of its page at 45 %,
-- a stock row (some 90 bytes, the two warehouses of a product side by side) at 50 %.
alter table inproducto set (fillfactor = 45);
alter table inexistenc set (fillfactor = 50);
-- The rows that are there take the room now, not when each is next written: the tables are written anew, in the order
-- of their keys, as the aged rows already stand.
cluster inproducto using inproducto_pkey;
cluster inexistenc using inexistenc_pkey;
alter table inproducto set without cluster;
alter table inexistenc set without cluster;
