#!/usr/bin/env python3
"""Compares the results of two builds of the analysis.

usage: tools/solve-compare.py REF_BUILD NEW_BUILD [MODEL.v2e ...]

Runs bench_solve --dump on its three cases and v2e-solve on the examples and the test
fixtures (or on the models given) with each build, and compares the tables value by value:
labels, markers and counts must be the same, and every number within 1e-12 of the largest
magnitude of its column in the reference table. Prints the largest difference found in each
case (as a fraction of its column's largest value) and exits 1 when any case differs beyond
that.
"""
import glob
import json
import os
import subprocess
import sys

TOLERANCE = 1e-12


def run(cmd):
    out = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=600)
    return out.returncode, out.stdout.decode()


def dump_tables(text):
    """bench_solve --dump lines: 'table int... float...' -> {table: [row, ...]}."""
    tables = {}
    for line in text.splitlines():
        parts = line.split()
        tables.setdefault(parts[0], []).append(parts[1:])
    return tables


def json_tables(text):
    """v2e-solve's object -> {table: [row, ...]}, a row being [(key, value), ...]."""
    obj = json.loads(text)
    tables = {"head": [[(k, v) for k, v in obj.items() if not isinstance(v, list)]]}
    for key in ("deflections", "reactions"):
        tables[key] = [list(r.items()) for r in obj.get(key, [])]
    rows = []
    for m in obj.get("members", []):
        for p in m["points"]:
            rows.append([("member", m["member"])] + list(p.items()))
    tables["members"] = rows
    return tables


def as_number(v):
    if isinstance(v, bool) or v is None:
        return None
    if isinstance(v, (int, float)):
        return float(v)
    try:
        return float(v)
    except ValueError:
        return None


def compare(ref, new):
    """Largest relative difference, or a text saying what does not match."""
    if ref.keys() != new.keys():
        return "tables %s against %s" % (sorted(ref), sorted(new))
    worst = 0.0
    for name in ref:
        a, b = ref[name], new[name]
        if len(a) != len(b):
            return "%s: %d rows against %d" % (name, len(a), len(b))
        if not a:
            continue
        width = len(a[0])
        peak = [0.0] * width
        for row in a:
            for c, v in enumerate(row):
                x = as_number(v[1] if isinstance(v, tuple) else v)
                if x is not None and abs(x) != float("inf") and x == x:
                    peak[c] = max(peak[c], abs(x))
        for r, (ra, rb) in enumerate(zip(a, b)):
            if len(ra) != len(rb):
                return "%s row %d: %d fields against %d" % (name, r, len(ra), len(rb))
            for c, (va, vb) in enumerate(zip(ra, rb)):
                if isinstance(va, tuple):
                    if va[0] != vb[0]:
                        return "%s row %d: key %s against %s" % (name, r, va[0], vb[0])
                    va, vb = va[1], vb[1]
                xa, xb = as_number(va), as_number(vb)
                if xa is None or xb is None or name == "head":
                    if va != vb:
                        return "%s row %d field %d: %r against %r" % (name, r, c, va, vb)
                    continue
                if xa != xa or xb != xb:
                    if (xa != xa) != (xb != xb):
                        return "%s row %d field %d: %r against %r" % (name, r, c, va, vb)
                    continue
                if xa == xb:
                    continue
                scale = peak[c] if peak[c] > 0 else 1.0
                d = abs(xa - xb) / scale
                if d > worst:
                    worst = d
                if d > TOLERANCE:
                    return "%s row %d field %d: %r against %r (%.3g of %.6g)" % (
                        name, r, c, va, vb, d, peak[c])
    return worst


def main():
    if len(sys.argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    ref_dir, new_dir = sys.argv[1], sys.argv[2]
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    models = sys.argv[3:] or sorted(glob.glob(os.path.join(root, "examples", "*.v2e")) +
                                    glob.glob(os.path.join(root, "tests", "fixtures", "*.v2e")))
    cases = [("bench " + c, ["bench_solve", "--dump", c], dump_tables)
             for c in ("full", "resolve", "full10000")]
    failed = False
    for label, cmd, parse in cases:
        outs = []
        for d in (ref_dir, new_dir):
            full = [os.path.join(d, os.path.basename(cmd[0]))] + cmd[1:]
            outs.append(run(full))
        failed |= report(label, outs, parse)
    for model in models:
        outs = [run([os.path.join(d, "v2e-solve"), model]) for d in (ref_dir, new_dir)]
        failed |= report(os.path.relpath(model, root), outs, json_tables)
    return 1 if failed else 0


def report(label, outs, parse):
    (rc_a, out_a), (rc_b, out_b) = outs
    if rc_a != rc_b:
        print("%-40s exit %d against %d" % (label, rc_a, rc_b))
        return True
    if not out_a.strip() and not out_b.strip():
        print("%-40s no output" % label)
        return False
    result = compare(parse(out_a), parse(out_b))
    if isinstance(result, str):
        print("%-40s DIFFERS: %s" % (label, result))
        return True
    print("%-40s %s" % (label, "identical" if result == 0 else "largest difference %.3g" % result))
    return False


if __name__ == "__main__":
    sys.exit(main())
