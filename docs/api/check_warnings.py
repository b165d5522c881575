#!/usr/bin/env python3
"""Checks the API reference's warnings for the library's public interface.

A warning about a header of advanced/, forms/, controls/, images/ or draw/ that is not an
undocumented member (a broken reference, a malformed command) fails the check. Undocumented
public members are counted per header against undocumented.txt: a header with more than its
count fails (new interface must come documented); one with fewer asks for the list to be
brought down with --update, so the count only ever falls.
"""
import argparse
import collections
import os
import re
import sys

LAYERS = ('advanced/', 'forms/', 'controls/', 'images/', 'draw/')
WARNING = re.compile(r'^(?P<path>[^:\s][^:]*):(?P<line>\d+): warning: (?P<text>.*)$')


def read_warnings(log, source):
    undocumented = collections.defaultdict(list)
    other = []
    with open(log, encoding='utf-8', errors='replace') as f:
        for line in f:
            m = WARNING.match(line.rstrip('\n'))
            if not m:
                continue
            path = os.path.relpath(m.group('path'), source)
            if not path.startswith(LAYERS):
                continue
            entry = f"{path}:{m.group('line')}: {m.group('text')}"
            if 'is not documented' in m.group('text'):
                undocumented[path].append(entry)
            else:
                other.append(entry)
    return undocumented, other


def read_baseline(path):
    counts = {}
    if os.path.exists(path):
        with open(path, encoding='utf-8') as f:
            for line in f:
                line = line.strip()
                if line and not line.startswith('#'):
                    count, header = line.split(None, 1)
                    counts[header] = int(count)
    return counts


def write_baseline(path, undocumented):
    with open(path, 'w', encoding='utf-8') as f:
        f.write('# Undocumented public members per header, as the API reference counts them. The\n'
                '# reference check fails when a header has more; when it has fewer, bring the count\n'
                '# down: docs/api/check_warnings.py --update.\n')
        for header in sorted(undocumented):
            f.write(f'{len(undocumented[header])} {header}\n')


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument('--source', required=True)
    p.add_argument('--log', required=True)
    p.add_argument('--baseline', required=True)
    p.add_argument('--update', action='store_true')
    a = p.parse_args()
    undocumented, other = read_warnings(a.log, a.source)
    baseline = read_baseline(a.baseline)
    failed = False
    for entry in other:
        print(f'error: {entry}')
        failed = True
    shrunk = []
    for header in sorted(set(undocumented) | set(baseline)):
        now, before = len(undocumented.get(header, [])), baseline.get(header, 0)
        if now > before:
            failed = True
            print(f'error: {header}: {now} undocumented public members, {before} allowed:')
            for entry in undocumented[header]:
                print(f'  {entry}')
        elif now < before:
            shrunk.append(f'{header}: {before} -> {now}')
    total = sum(len(v) for v in undocumented.values())
    if a.update:
        write_baseline(a.baseline, undocumented)
        print(f'{a.baseline}: {total} undocumented public members')
        return 0
    if shrunk and not failed:
        print('Fewer undocumented members than listed; bring the list down with --update:')
        for s in shrunk:
            print(f'  {s}')
    print(f'API reference: {total} undocumented public members in the library layers, '
          f'{len(other)} other warnings')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
