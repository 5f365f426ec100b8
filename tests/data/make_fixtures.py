#!/usr/bin/env python3
"""Writes the .rmn fixtures of the test suites into this directory.

The records are built here byte by byte, independently of the C++ encoder, so the
tests compare the encoder against a second reading of the record layout:
marker (12) | port (1) | parameter block (74) | 255 routing entries of 11 | 0.
"""
import os

MARKER = b"_2rMnFoRmAt2"
HERE = os.path.dirname(os.path.abspath(__file__))


def word_bytes(word):
    """A 24-bit synthesiser word as the block stores it: low byte first."""
    return [word & 0xFF, (word >> 8) & 0xFF, (word >> 16) & 0xFF]


def block(b):
    """Completes 72 data bytes with their 16-bit sum, low byte first."""
    assert len(b) == 72
    s = sum(b)
    return bytes(b + [s & 0xFF, s >> 8])


def record(port, param_block, routes):
    table = bytearray(255 * 11)
    for j, entry in enumerate(routes):
        assert len(entry) == 11
        table[11 * j:11 * j + 11] = bytes(entry)
    data = MARKER + bytes([port]) + param_block + bytes(table) + b"\0"
    assert len(data) == 2893
    return data


def modbus_master_block():
    b = [0] * 72
    b[0] = 5                        # SafeValue
    b[1] = 1 | (2 << 2) | (1 << 4) | (2 << 5)  # 25 kHz, Modbus standard, Master, high power
    b[2] = 0x01 | 0x40 | 0x80       # AckEnabled, LbtEnabled, AesEnabled
    b[3] = 0 | 0x10 | 0x20          # seconds, Rs485, LedOn
    b[4] = 0x13                     # channels 1 and 2, RX/TX linked
    b[5] = 4                        # band 4
    b[6] = 1                        # SystemCode
    b[7] = 1                        # OwnAddress
    b[8:16] = [3, 4, 0, 0, 0, 0, 0, 0]  # Digipeaters
    b[16] = 7                       # TargetAddress
    b[17] = 4 | (0 << 4)            # 9600 baud, no parity
    b[18:26] = [15, 0, 0, 3, 10, 1, 1, 0]  # TimeDtx .. EtxtNodeAddr
    b[26:28] = [300 & 0xFF, 300 >> 8]      # StartAddr 300
    b[28:30] = [10, 0]              # Quantity 10
    b[30] = 20                      # BootTime 2.0 s
    b[31] = 5                       # ModTimeout 0.5 s
    b[32:36] = [0x87, 0xD6, 0x12, 0x00]    # Counter 1234567
    b[36:52] = list(range(0x11, 0x21))     # AesKey 11 12 .. 20
    b[52:55] = word_bytes(7122944)  # RX 1: 869.50000 MHz
    b[55:58] = word_bytes(7123149)  # RX 2: 869.52502 MHz
    b[61:64] = word_bytes(7122944)  # TX 1
    b[64:67] = word_bytes(7123149)  # TX 2
    b[70:72] = [0xA5, 0x5A]         # SpareBytes
    return b


def word(mhz):
    """The synthesiser word of a frequency: MHz x 8192, halves to even."""
    return round(mhz * 8192)


def unit_block(spacing, mode, master, power, b2, b3, channels, band, system, own, digis,
               target, baud, parity, fields18_25, start, quantity, boot, mod_timeout, key, rx,
               tx, flow=0, safe=0):
    """A block from its values in the order of the byte map."""
    b = [0] * 72
    b[0] = safe
    b[1] = spacing | (mode << 2) | (master << 4) | (power << 5) | (flow << 7)
    b[2] = b2
    b[3] = b3
    b[4] = channels
    b[5] = band
    b[6] = system
    b[7] = own
    b[8:16] = digis + [0] * (8 - len(digis))
    b[16] = target
    b[17] = baud | (parity << 4)
    b[18:26] = fields18_25      # TimeDtx, PwSavOff, PwSava, Repetitions, CycleTime,
                                # IntNodeAddr, NumUnits, EtxtNodeAddr
    b[26:28] = [start & 0xFF, start >> 8]
    b[28:30] = [quantity & 0xFF, quantity >> 8]
    b[30] = boot
    b[31] = mod_timeout
    b[36:52] = key
    for i, f in enumerate(rx):
        b[52 + 3 * i:55 + 3 * i] = word_bytes(word(f))
    for i, f in enumerate(tx):
        b[61 + 3 * i:64 + 3 * i] = word_bytes(word(f))
    return b


def mode_fixtures():
    """One unit of each other mode, as the form leaves it."""
    files = {}
    # Mirror master, 25 kHz, band 4: 18 V output on with a 2 s sensor, cycle 60 s.
    files["mirror_master.rmn"] = record(1, block(unit_block(
        spacing=1, mode=0, master=1, power=2, b2=0,
        b3=0 | 0x04 | 0x10,                         # seconds, AnalogOn, Rs485
        channels=0x11, band=4, system=1, own=1, digis=[5], target=2, baud=4, parity=0,
        fields18_25=[15, 0, 0, 3, 60, 0, 0, 0], start=0, quantity=0, boot=20,
        mod_timeout=0, key=[0] * 16, rx=[869.4125], tx=[869.4125])), [])
    # Modbus Low Energy master, 12.5 kHz, band 1, three channels, cycle 5 minutes.
    files["lowenergy_master.rmn"] = record(2, block(unit_block(
        spacing=0, mode=1, master=1, power=1, b2=0,
        b3=1 | 0x08 | 0x10,                         # minutes, Diagnostic, Rs485
        channels=0x17, band=1, system=2, own=2, digis=[], target=1, baud=5, parity=1,
        fields18_25=[10, 0, 0, 2, 5, 0, 3, 10], start=100, quantity=8, boot=10,
        mod_timeout=30, key=[0] * 16, rx=[865.0, 865.025, 865.05],
        tx=[865.0, 865.025, 865.05])), [])
    # Radiomodem slave, 50 kHz, band 6, RS-232 with flow control, TX apart from RX,
    # acknowledge, AES, power save, safety timer in hours.
    files["radiomodem_slave.rmn"] = record(5, block(unit_block(
        spacing=2, mode=3, master=0, power=0,
        b2=0x01 | 0x02 | 0x20 | 0x80,              # Ack, NakToDte, AddrToDte, AES
        b3=0 | 0x20 | 0x40 | 0x80,                  # LedOn, hours, SafeStateOn
        channels=0x01, band=6, system=3, own=5, digis=[7, 8], target=9, baud=7, parity=2,
        fields18_25=[0, 20, 50, 4, 0, 0, 0, 0], start=0, quantity=0, boot=0,
        mod_timeout=30, key=list(range(0x41, 0x51)), rx=[870.5], tx=[871.0], flow=1,
        safe=10)), [])
    return files


MODBUS_ROUTES = [
    [7, 1, 3, 4, 0, 0, 0, 0, 0, 0, 255],
    [12, 1, 0, 0, 0, 0, 0, 0, 0, 0, 12],
    [120, 7, 45, 200, 0, 0, 0, 0, 0, 0, 9],
]


def main():
    files = {}
    files["modbus_master.rmn"] = record(3, block(modbus_master_block()), MODBUS_ROUTES)

    # The same unit with a few changes: port, baud rate, key; node 7 gets another second
    # digipeater, node 12 is gone and node 9 is new.
    b = modbus_master_block()
    b[17] = 5 | (1 << 4)            # 19200 baud, even parity
    b[36] = 0x99                    # first key byte
    changed_routes = [
        [7, 1, 3, 5, 0, 0, 0, 0, 0, 0, 255],
        [9, 2, 0, 0, 0, 0, 0, 0, 0, 0, 9],
        [120, 7, 45, 200, 0, 0, 0, 0, 0, 0, 9],
    ]
    files["modbus_master_changed.rmn"] = record(4, block(b), changed_routes)

    files.update(mode_fixtures())

    files["marker_only.rmn"] = MARKER
    # One letter in another case: refused.
    files["bad_marker.rmn"] = b"_2rMnFoRmat2" + record(3, block(modbus_master_block()),
                                                        MODBUS_ROUTES)[12:]

    for name, data in files.items():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
