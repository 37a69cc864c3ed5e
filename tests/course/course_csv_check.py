#!/usr/bin/env python3
"""Reads back a history exported as CSV against the rounds of the database, row by row.

Usage: course_csv_check.py <database> <csv file> <trainee name>
Prints each difference and ends with status 1 when there is one; prints the rows compared
otherwise.
"""
import csv
import datetime
import sqlite3
import sys

COLUMNS = ["date", "time", "trainee", "order", "lesson", "char_speed", "overall_speed", "noise",
           "noise_snr", "qsb", "qsb_depth", "qsb_period", "qrm", "qrm_speed", "qrm_offset",
           "qrm_level", "symbols_sent", "symbols_wrong", "symbols_missed", "symbols_extra",
           "accuracy", "duration_s", "test", "test_rule", "test_figures", "test_passed"]


def expected_rows(database, trainee):
    rows = sqlite3.connect(database).execute(
        "SELECT a.started_at, t.name, a.course_order, a.lesson, a.char_speed, a.overall_speed,"
        " a.noise, a.noise_snr, a.qsb, a.qsb_depth, a.qsb_period, a.qrm, a.qrm_speed,"
        " a.qrm_offset, a.qrm_level, a.symbols_sent, a.symbols_wrong, a.symbols_missed,"
        " a.symbols_extra, a.accuracy, a.duration_ms, a.is_test, a.test_rule, a.test_figures,"
        " a.test_passed FROM attempt a JOIN trainee t ON t.id = a.trainee_id"
        " WHERE t.name = ? ORDER BY a.id", (trainee,))
    for row in rows:
        when = datetime.datetime.fromtimestamp(row[0])
        test = row[21] != 0
        yield ([when.strftime("%Y-%m-%d"), when.strftime("%H:%M:%S")]
               + [str(v) for v in row[1:19]]
               + ["%.2f" % row[19], "%.1f" % (row[20] / 1000.0), str(int(test)),
                  row[22] or "", row[23] or "", str(row[24]) if test else ""])


def main():
    database, exported, trainee = sys.argv[1:4]
    with open(exported, newline="", encoding="utf-8") as f:
        got = list(csv.reader(f))
    want = list(expected_rows(database, trainee))
    faults = []
    if not got or got[0] != COLUMNS:
        faults.append("header: %s" % (got[0] if got else "none"))
    got = got[1:]
    if len(got) != len(want):
        faults.append("%d rows exported, %d in the database" % (len(got), len(want)))
    for number, (row, stored) in enumerate(zip(got, want), 1):
        for column, a, b in zip(COLUMNS, row, stored):
            if a != b:
                faults.append("row %d, %s: exported %r, stored %r" % (number, column, a, b))
    for fault in faults:
        print(fault, file=sys.stderr)
    if not faults:
        print("%d rows match" % len(want))
    sys.exit(1 if faults else 0)


main()
