-- The locations of the stock rows and of the products, indexed where the stock and valuation forms list them, so that
-- each list is a walk over the locations themselves and not over every stock row and product.
create index ix_inexistenc_localizac on inexistenc (clocalizac);
create index ix_inproducto_localizac on inproducto (clocalizac);
