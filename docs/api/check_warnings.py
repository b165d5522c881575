#!/usr/bin/env python3
"""Checks the API reference's warnings for the library's public interface.

Any warning doxygen gives about a header of advanced/, forms/, controls/, images/ or draw/
fails the check: an undocumented public class or member, a broken reference, a malformed
command. New interface comes documented; there is no list of exceptions.
"""
import argparse
import os
import re
import sys

LAYERS = ('advanced/', 'forms/', 'controls/', 'images/', 'draw/')
WARNING = re.compile(r'^(?P<path>[^:\s][^:]*):(?P<line>\d+): warning: (?P<text>.*)$')


def read_warnings(log, source):
    undocumented, other = [], []
    with open(log, encoding='utf-8', errors='replace') as f:
        for line in f:
            m = WARNING.match(line.rstrip('\n'))
            if not m:
                continue
            path = os.path.relpath(m.group('path'), source)
            if not path.startswith(LAYERS):
                continue
            entry = f"{path}:{m.group('line')}: {m.group('text')}"
            (undocumented if 'is not documented' in m.group('text') else other).append(entry)
    return undocumented, other


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument('--source', required=True, help='the converted headers doxygen read')
    p.add_argument('--log', required=True, help="doxygen's warning log")
    a = p.parse_args()
    if not os.path.exists(a.log):
        print(f'error: {a.log}: no warning log (did doxygen run?)')
        return 1
    undocumented, other = read_warnings(a.log, a.source)
    for entry in other + undocumented:
        print(f'error: {entry}')
    print(f'API reference: {len(undocumented)} undocumented public members in the library '
          f'layers, {len(other)} other warnings')
    return 1 if undocumented or other else 0


if __name__ == '__main__':
    sys.exit(main())
