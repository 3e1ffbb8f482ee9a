#!/usr/bin/env python3
"""Writes the libFuzzer dictionaries of fuzz/dict/ for the settings targets: every key the readers
look up (the rows of the field tables, a block key's "_NN" type suffixes, the keys read by prefix)
and the pieces of the line syntax. The readers compare a line's key only with the table keys of
its length, so these hand the fuzzer the keys that the comparisons would otherwise have shown it:

    fuzz/make_dicts.py
"""
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
SYNTAX = ["=", ",", " = ", "\"", "'", "\r\n", "\t"]


def names(path, macro):
    with open(os.path.join(ROOT, path), encoding="utf-8") as f:
        # The macro's own definition names its parameter, not a key.
        return [n for n in re.findall(r"\b%s\((\w+)," % macro, f.read()) if n != "name"]


def write(target, tokens):
    folder = os.path.join(HERE, "dict")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, target + ".dict"), "w", encoding="ascii") as f:
        f.write("# Written by fuzz/make_dicts.py.\n")
        seen = set()
        for token in tokens:
            if token in seen:
                continue
            seen.add(token)
            escaped = "".join(c if c.isalnum() or c in "_ =,'" else "\\x%02X" % ord(c) for c in token)
            f.write('"%s"\n' % escaped)


serial = names("common/serial_wizard.h", "FIELD")
block = names("linear/settings/quillmark_fields.h", "QM_BLOCK_FIELD")
linear_global = names("linear/settings/quillmark_fields.h", "QM_FIELD")
write("load_settings", linear_global + serial + [name + "_" for name in block] +
      ["_%02d" % t for t in range(26)] + SYNTAX)
moirette = names("qr/settings/moirette_fields.h", "QR_FIELD")
write("load_moirette_settings", moirette + serial + ["barcode_text", "WIZ_DOCOMO_IAPPL_PARAM", "WIZ_DOCOMO_IAPPL_VALUE"] +
      ["%02d" % n for n in range(17)] + SYNTAX)
