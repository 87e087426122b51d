-- The sample company's first register prints its invoices on the standard layout, and the cashier picks the
-- printer, so a first sale can be saved as PDF on a workstation without printers.
update faencimpre set creporte = 'FAREFACTUR.FRX' where cconsforma = '0001';
update facajas set cselecimpr = 'S' where ccodigocaj = '0001';
