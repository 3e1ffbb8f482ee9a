#!/usr/bin/env python3
"""Writes the seed inputs of fuzz/corpus/ for the targets whose input layout is our own (see
fuzz/fuzz_entries.h). The settings seeds are files saved by SaveSettings and
SaveMoiretteSettings; the qr_table seeds are cut from a generated MOIR_QR.DAT:

    fuzz/make_corpus.py build/data/MOIR_QR.DAT
"""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def write(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


SAMPLES = [
    b"4901234567894", b"4901234", b"9784101010014\t1920195005009", b"01234567890", b"01234500006",
    b"12345", b"1234567890", b"1234567890123456", b"1234567890", b"1234567890", b"1234567890123",
    b"1234567890", b"1490123456789\t12345", b"A1234567890B", b"CODE39-12345:2", b"0123456789-",
    b"CODE93 TEST 12", b"Quillmark-1234567890", b"(01)04912345123459(17)250101(10)ABC123",
    b"26300233-2-1", b"(01)04912345123459", b"(01)04912345123459",
    b"(01)04912345123459(3103)001750", b"(01)04912345123459", b"(01)04912345123459",
    b"(01)04912345123459",
]
NO_CHANGE = bytes(31)  # the parameter block: every field at the type's default


def encode_symbol():
    for t, text in enumerate(SAMPLES):
        write("encode_symbol", "type%02d" % t, bytes([t, 0]) + NO_CHANGE + text)
    write("encode_symbol", "jan13_frame_option", bytes([0, 0]) + NO_CHANGE + b"4901234567894:3,0.5\0PRICE\\r\x81\x8F100")
    write("encode_symbol", "book_code_isbn", bytes([2, 1]) + NO_CHANGE +
          b"9784101010014\t1920195005009\0ISBN978-4-10-101001-4\\rC0193 \x81\x8F1200E:11")
    write("encode_symbol", "code128_manual", bytes([17, 0]) + NO_CHANGE + b"[CA]AB\\x01[CB]ab[CC]1234[F1]99\\t(display)")
    write("encode_symbol", "gs1_128_wizard", bytes([18, 0]) + NO_CHANGE + b"[CC][F1]0104912345123459\t(01)04912345123459")
    write("encode_symbol", "expanded_rows", bytes([22, 0]) + NO_CHANGE[:15] + b"\x02" + NO_CHANGE[16:] +
          b"(01)04912345123459(3103)001750(11)251231(10)LOT[F1](21)SERIAL")
    # el_size_ratio + 1, fuse_trunc_height + 1: a fixed bar height at double size.
    write("encode_symbol", "itf_logistics_trunc", bytes([12, 0]) + struct.pack("<hhbbb", 256, 0, 0, 0, 1) +
          NO_CHANGE[7:] + b"14901234567891\t123456")


def encode_qr_set():
    # level (LMQH), mode (*NABKM), version + 1, division + 1, mask + 1, text
    def qr(name, level, mode, version, division, mask, text):
        write("encode_qr_set", name, bytes(["LMQH".index(level), "*NABKM".index(mode), version + 1,
                                            division + 1, mask + 1]) + text)
    qr("auto_alnum", "M", "*", 0, 0, 0, b"HELLO WORLD")
    qr("numeric_v2", "L", "N", 2, 0, 3, b"01234567890123456789")
    qr("byte_url", "Q", "B", 0, 0, 0, b"http://example.com/moirette?x=1&y=2")
    qr("kanji", "H", "K", 0, 0, 0, "日本語のテキスト".encode("cp932"))
    qr("mixed", "M", "M", 0, 0, 0, "モアレ ABC 123 テスト".encode("cp932"))
    qr("escapes", "L", "*", 0, 0, 0, b"MECARD:N:Yamada,Taro;TEL:0312345678;;\\r\\nNOTE\\t1")
    qr("division_3", "M", "B", 3, 3, 0, b"structured append across several small symbols " * 2)
    qr("auto_division", "L", "*", 1, 0, 8, b"0123456789" * 12)
    qr("vcard_mail", "M", "*", 0, 0, 0, b"MATMSG:TO:qm@example.com;SUB:Order;BODY:Please send 3.;;")
    # Long texts, which the fuzzer's own mutations reach only slowly: a set that chooses its own
    # division, one that needs more than 16 symbols of a small fixed version, and Kanji over four
    # version 10 symbols.
    prose = b"Moirette-LT divides a long text into a structured-append set of up to sixteen symbols. "
    qr("long_auto_division", "M", "B", 0, 0, 0, prose * 40)
    qr("over_sixteen_v3", "L", "*", 3, 0, 0, prose * 12)
    qr("kanji_v10_d4", "Q", "K", 10, 4, 0, "京都大阪名古屋札幌福岡".encode("cp932") * 20)


def increment_serial():
    def serial(name, step, text):
        write("increment_serial", name, struct.pack("<i", step) + text)
    serial("carry", 1, b"A0098")
    serial("wrap", 1, b"99")
    serial("nine_digits", 1, b"X10999999999")
    serial("append_zeros", 1, b"LOT-7")
    serial("no_digits", 5, b"ABC")
    serial("negative", -3, b"N0002")
    serial("largest_step", 2**31 - 1, b"999999999")
    serial("shift_jis", 10, "番号12".encode("cp932"))


def option_text():
    def option(name, type_, toji, variant, text):
        write("option_text", name, bytes([type_, toji, variant]) + text)
    option("jan13_two_lines", 0, 0, 2, b"PRICE\r\x81\x8F100")
    option("code39_sjis", 14, 0, 2, "品番 A-12".encode("cp932"))
    option("book_isbn13", 2, 0, 2, b"ISBN978-4-10-101001-4\rC0193 \x81\x8F1200E:11")
    option("book_isbn10_right", 2, 1, 2, b"ISBN4-10-101001-4\rC0193\r\x81\x8F1200E:21")
    option("book_fixed_cells", 2, 1, 3, b"ISBN4-10-101001-4\rC0193")
    option("magazine_below", 2, 0, 2, b"T1234567890123\r\x8E\x8F\x92\x8D:31")
    option("databar_eight_lines", 20, 0, 2, b"1\r2\r3\r4\r5\r6\r7\r8\r9")


def qr_table(path):
    with open(path, "rb") as f:
        image = f.read()
    index = {}
    for line in image[:8192].split(b"\0")[0].split(b"\r\n"):
        if len(line) >= 19:
            index[line[18:].decode()] = (int(line[0:8], 16), int(line[9:17], 16))
    names = ["QRA_S01L", "QRA_S01M", "QRA_S01Q", "QRA_S01H", "QRB_S01", "QRC_S07", "QRC_S10", "QRC_S13",
             "QRC_S17"]
    selectors = {"QRA_S01L": 0, "QRB_S01": 7, "QRC_S07": 10}
    header_size = sum(len("%08X:%08X:%s\r\n" % (0, 0, n)) for n in names) + 1
    lines, data, at = [], b"", header_size
    for n in names:
        offset, length = index[n]
        lines.append(b"%08X:%08X:%s\r\n" % (at, length, n.encode()))
        data += image[offset:offset + length]
        at += length
    small = b"".join(lines) + b"\0" + data
    for name, selector in selectors.items():
        write("qr_table", "small_" + name, bytes([selector]) + small)


def prefs_text():
    for name, text in [("quotes", b'say "hi there", ""'), ("controls", b"a\tb\rc\nd\r\n"),
                       ("escape_text", b'"#09;"#0A;""'), ("sjis_5c", b"\x83\x5c\"\x83\x5c")]:
        write("prefs_text", name, text)


if __name__ == "__main__":
    encode_symbol()
    encode_qr_set()
    increment_serial()
    option_text()
    prefs_text()
    if len(sys.argv) > 1:
        qr_table(sys.argv[1])
