#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Vexilo developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the seed inputs of fuzz_database into the directory given.

An input is a 25-byte header followed by the database file's bytes; the header
layout is described at DecodeDatabaseCase in database_property.h.
"""
import struct
import sys
from pathlib import Path

SOLVED = [
    "534678912", "672195348", "198342567", "859761423", "426853791",
    "713924856", "961537284", "287419635", "345286179",
]


def record(rows):
    """A 324-byte record: cells column-major, little-endian int32."""
    cells = [int(rows[r][c]) for c in range(9) for r in range(9)]
    return struct.pack("<81i", *cells)


def relabelled(rows, a, b):
    swap = {a: b, b: a}
    return ["".join(swap.get(ch, ch) for ch in row) for row in rows]


def header(flags, lookup=0, store=0, mask=b"\x55" * 11, cell=0, value=0,
           read_chunk=0, write_chunk=0, interrupted=0, failing=0xFF, runs=0):
    h = bytes([flags, lookup, store]) + mask + bytes([cell, value & 0xFF])
    h += struct.pack("<H", read_chunk) + bytes([write_chunk])
    h += struct.pack("<I", interrupted) + bytes([failing, runs])
    assert len(h) == 25
    return h


def main():
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    first = record(SOLVED)
    second = record(relabelled(SOLVED, "3", "5"))
    odd = struct.pack("<81i", *([-(2**31), 2**31 - 1, -1, 10, 0] * 16 + [5]))
    fragment = bytes(range(52))
    seeds = {
        # Two records and a 52-byte fragment: a masked look-up, a store of a stored record.
        "two_records_fragment": header(0x00, 0, 1) + first + second + fragment,
        # A whole-record look-up; a store of a record with one cell changed.
        "changed_cell": header(0x05, 1, 0, cell=40, value=7) + first + second,
        # Values outside 1..9 in records and boards.
        "odd_values": header(0x01, 2, 2) + first + second + odd,
        # Short reads and writes and interrupted calls.
        "short_interrupted": header(0x1C, 0, 0, read_chunk=100, write_chunk=7,
                                    interrupted=0x5555_5555) + first + second + fragment,
        # A failing call after the open.
        "failing_call": header(0x10, 0, 1, failing=3) + first + second,
        # Runs of 256, 257 and 1 empty records before the three records.
        "spread_records": header(0x60, 0, 1, runs=3 | 4 << 3 | 1 << 6) + first + second + odd,
        # No file at all: the look-up finds nothing, the store creates it.
        "missing_file": header(0x88, 0, 0) + first,
        # The empty board: the look-up must not touch the file.
        "empty_board": header(0x0B, 0, 0) + bytes(324) + first,
    }
    for name, data in seeds.items():
        (out / name).write_bytes(data)


if __name__ == "__main__":
    main()
