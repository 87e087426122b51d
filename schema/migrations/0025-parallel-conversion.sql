-- The conversion of amounts only reads the rates and the local currency, so a report that converts may read its
-- rows in parallel; marked unsafe, it kept every statement that calls it to one process.
alter function convertir_monto(numeric, varchar, varchar, date, integer) parallel safe;
