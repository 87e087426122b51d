# Writes the earlier restaurant system's files for the import's tests into the folder given, each with a record
# marked deleted.
import os
import sys

import dbf

folder = sys.argv[1]
code = 'cod1 C(3); cod2 C(3); cod3 C(3); cod4 C(3); cod5 C(3); compan C(2)'


def table(name, fields, rows, deleted):
    made = dbf.Table(os.path.join(folder, name), fields, dbf_type='db3', codepage='cp1252')
    made.open(dbf.READ_WRITE)
    for row in rows + [deleted]:
        made.append(row)
    dbf.delete(made[len(rows)])
    made.close()


table('BRECET00.DBF', 'tipo C(3); descri C(40)', [('ENT', 'Entradas'), ('PLA', 'Platos del día')],
      ('XXX', 'Borrada'))
table('BSAIN03.DBF',
      'provee C(6); nombre C(40); vende C(40); direcc C(60); telefo C(10); fax C(10); email C(40); contac C(40)',
      [('12', 'Corta', '', '', '', '', '', ''),
       ('0012', 'Distribuidora Sol', 'Carnes', 'San José', '2222-0000', '', 'sol@example.com', 'Ana'),
       ('00123', 'Larga', '', '', '', '', '', ''),
       ('0013', 'Distribuidora Sol', 'Aceites', 'Heredia', '', '', '', ''),
       ('0015', 'Distribuidora Sol', 'Verduras', 'Cartago', '', '', '', '')],
      ('0014', 'Borrado', '', '', '', '', '', ''))
table('BSAIN01.DBF',
      code + '; nombre C(40); provee C(4); unidad C(6); impvta N(6,2); util N(6,2); ubicac C(10)',
      [('771', '001', '', '', '', '02', 'POLLO ENTERO', '0012', ' kilos', 0, 30, 'CAMARA'),
       ('771', '002', '', '', '', '02', 'ACEITE DE OLIVA', '0013', 'LITRO', 13, 25, 'BODEGA'),
       ('771', '003', '', '', '', '02', 'SIN UBICACION', '0013', 'CAJA', 13, 25, ''),
       ('771', '005', '', '', '', '02', 'SIN UNIDAD', '0013', '', 13, 25, 'BODEGA'),
       ('', '009', '', '', '', '02', 'SIN CODIGO', '0013', 'CAJA', 13, 25, 'BODEGA')],
      ('771', '004', '', '', '', '02', 'BORRADO', '0013', 'CAJA', 13, 25, 'BODEGA'))
table('BSAIN02.DBF', code + '; existe N(12,2); costo N(12,2)',
      [('771', '001', '', '', '', '02', 12, 2500), ('771', '002', '', '', '', '02', -5, 4000),
       ('771', '003', '', '', '', '02', 1, 1), ('771', '005', '', '', '', '02', 1, 1),
       ('', '009', '', '', '', '02', 1, 1)],
      ('771', '004', '', '', '', '02', 1, 1))
table('BRECET01.DBF',
      'codigo C(10); nom_receta C(40); utilidad N(6,2); porcen_usu N(6,2); precio_rec N(16,2); prepara C(100); '
      'cod_cobro C(4)',
      [('ENT001', '  ENSALADA DE POLLO ', 30, 10, 1500, 'Mezclar', 'EN01'),
       ('SOP001', 'SOPA', 20, 0, 900, 'Hervir', 'PL01')],
      ('BOR001', 'BORRADA', 0, 0, 0, '', 'BO01'))
table('BRECET02.DBF', 'codigo C(10); cod_produ C(15); cantidad N(15,4); medida C(6)',
      [('ENT001', '771001', 250, 'GRAMO'), ('ENT001', '771002', 0.05, 'LITRO'), ('ENT001', '771003', 1, 'CAJA'),
       ('ENT001', '771006', 1, 'CAJA'), ('ENT001', '771007', 1, ''), ('SOP001', '771001', 1, 'GRAMO')],
      ('ENT001', '000000000000103', 1, 'CAJA'))

# A case named after the folder writes the products' files again with one fault.
case = sys.argv[2] if len(sys.argv) > 2 else ''
products = code + '; nombre C(40); provee C(4); unidad C(6); impvta N(6,2); util N(6,2); ubicac C(10)'
stock = code + '; existe N(12,2); costo N(12,2)'
if case == 'costo':
    table('BSAIN02.DBF', stock, [('771', '001', '', '', '', '02', 12, -2500)], ('771', '004', '', '', '', '02', 1, 1))
elif case == 'impuesto':
    table('BSAIN01.DBF', products, [('771', '001', '', '', '', '02', 'POLLO ENTERO', '0012', 'KILOS', -13, 30, 'CAMARA')],
          ('771', '004', '', '', '', '02', 'BORRADO', '0013', 'CAJA', 13, 25, 'BODEGA'))
elif case == 'codigo':
    wide = 'cod1 C(10); cod2 C(3); cod3 C(3); cod4 C(3); cod5 C(3); compan C(2)'
    table('BSAIN01.DBF', wide + products[len(code):],
          [('7710000000', '001', '009', '', '', '02', 'POLLO ENTERO', '0012', 'KILOS', 0, 30, 'CAMARA')],
          ('771', '004', '', '', '', '02', 'BORRADO', '0013', 'CAJA', 13, 25, 'BODEGA'))
    table('BSAIN02.DBF', wide + stock[len(code):], [('7710000000', '001', '009', '', '', '02', 12, 2500)],
          ('771', '004', '', '', '', '02', 1, 1))
elif case == 'sincolumna':
    table('BSAIN01.DBF', products.replace('unidad', 'medida'),
          [('771', '001', '', '', '', '02', 'POLLO ENTERO', '0012', 'KILOS', 0, 30, 'CAMARA')],
          ('771', '004', '', '', '', '02', 'BORRADO', '0013', 'CAJA', 13, 25, 'BODEGA'))
elif case in ('corto', 'millones', 'encabezado', 'encabezadolargo'):
    path = os.path.join(folder, 'BSAIN01.DBF')
    whole = bytearray(open(path, 'rb').read())
    header = int.from_bytes(whole[8:10], 'little')
    if case == 'encabezado':
        # A header that claims no more than its first field's first byte.
        whole[8:10] = (33).to_bytes(2, 'little')
    elif case == 'encabezadolargo':
        # One byte longer than its fields: every record would be read a byte off.
        whole[8:10] = (header + 1).to_bytes(2, 'little')
    elif case == 'corto':
        # Cut in the middle of its second record.
        length = int.from_bytes(whole[10:12], 'little')
        whole = whole[:header + length + length // 2]
    else:
        # The header claims some two thousand million records.
        whole[4:8] = (0x7fffffff).to_bytes(4, 'little')
    open(path, 'wb').write(bytes(whole))
elif case == 'cien':
    # A hundred supplies, each with its stock.
    numbers = ['%03d' % n for n in range(1, 101)]
    table('BSAIN01.DBF', products,
          [('772', n, '', '', '', '02', 'INSUMO ' + n, '0013', 'LITRO', 13, 25, 'BODEGA') for n in numbers],
          ('771', '004', '', '', '', '02', 'BORRADO', '0013', 'CAJA', 13, 25, 'BODEGA'))
    table('BSAIN02.DBF', stock, [('772', n, '', '', '', '02', 3, 100) for n in numbers],
          ('771', '004', '', '', '', '02', 1, 1))
elif case == 'repetido':
    # A product named twice in one recipe, the second time padded with zeros.
    table('BRECET02.DBF', 'codigo C(10); cod_produ C(15); cantidad N(15,4); medida C(6)',
          [('ENT001', '771001', 250, 'GRAMO'), ('ENT001', '771002', 0.05, 'LITRO'),
           ('ENT001', '000771001', 300, 'GRAMO')],
          ('ENT001', '000000000000103', 1, 'CAJA'))
elif case.startswith('campo='):
    # campo=FILE=FIELD=TEXT: the field of the file's first record holds the text, as a damaged file may.
    name, field, text = case.split('=', 3)[1:]
    path = os.path.join(folder, name)
    whole = bytearray(open(path, 'rb').read())
    header = int.from_bytes(whole[8:10], 'little')
    at = header + 1
    for start in range(32, header - 1, 32):
        width = whole[start + 16]
        if whole[start:start + 11].rstrip(b'\0').decode().lower() == field:
            whole[at:at + width] = text.rjust(width).encode('cp1252')
            break
        at += width
    else:
        sys.exit('no field ' + field)
    open(path, 'wb').write(bytes(whole))
