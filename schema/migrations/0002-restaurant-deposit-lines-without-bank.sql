-- A restaurant deposit's line of cash names no bank, card or associate: the columns take no value, as the shop's do.
alter table fadetadeso alter column ccodibanca drop not null, alter column ccodibanca drop default,
    alter column ccodtarjet drop not null, alter column ccodtarjet drop default,
    alter column cidasociad drop not null, alter column cidasociad drop default;
alter table fahdetades alter column ccodibanca drop not null, alter column ccodibanca drop default,
    alter column ccodtarjet drop not null, alter column ccodtarjet drop default,
    alter column cidasociad drop not null, alter column cidasociad drop default;
