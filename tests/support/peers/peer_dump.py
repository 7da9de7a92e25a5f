#!/usr/bin/python3
# Reads a dBASE III table with an independent library and prints every live
# record in one canonical form, so a test can compare it with what we wrote:
#   <n>\t<FIELD>\t<hex of the value's Windows-1252 bytes>
# n counts live records from 1. Character values lose trailing blanks, numbers
# are printed with the field's decimals, dates as YYYYMMDD, memos as stored;
# an empty or missing value is printed as an empty hex string.
# Usage: peer_dump.py dbf|dbfread TABLE.DBF
import datetime
import sys


def canonical(kind, decimals, value):
    if value is None:
        return ''
    if kind == 'N':
        return '%.*f' % (decimals, value)
    if kind == 'D':
        return value.strftime('%Y%m%d') if isinstance(value, datetime.date) else ''
    if isinstance(value, bytes):
        value = value.decode('cp1252')
    return value.rstrip(' ') if kind == 'C' else value


def emit(n, name, text):
    sys.stdout.write('%d\t%s\t%s\n' % (n, name.upper(), text.encode('cp1252').hex()))


def with_dbf(path):
    import dbf
    table = dbf.Table(path, codepage='cp1252')
    table.open(dbf.READ_ONLY)
    names = table.field_names
    info = {name: table.field_info(name) for name in names}
    n = 0
    for record in table:
        if dbf.is_deleted(record):
            continue
        n += 1
        for name in names:
            kind = chr(info[name].field_type)
            emit(n, name, canonical(kind, info[name].decimal, record[name]))
    table.close()


def with_dbfread(path):
    import dbfread
    table = dbfread.DBF(path, encoding='cp1252', char_decode_errors='strict',
                        ignore_missing_memofile=False)
    n = 0
    for record in table:
        n += 1
        for field in table.fields:
            emit(n, field.name, canonical(field.type, field.decimal_count, record[field.name]))


if __name__ == '__main__':
    {'dbf': with_dbf, 'dbfread': with_dbfread}[sys.argv[1]](sys.argv[2])
