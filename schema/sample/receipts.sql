-- The quick register's receipt printer cuts the paper and opens the drawer.
update facajas set ccortarpap = 'CHR(29) + "V" + CHR(66) + CHR(0)', cabrircaja = 'CHR(27) + "p" + CHR(0) + CHR(25) + CHR(250)'
where ccodigocaj = '0002';
