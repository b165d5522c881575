#!/usr/bin/env python3
"""The headers' plain comments are their documentation: this writes doxygen's input.

The // lines directly above a declaration become its documentation (///), a // comment after a
member on its line documents that member (///<), and the comment that opens a file describes
the file (the file's "#pragma once" becomes its @file marker). Separator lines ("// ---- x")
and lint markers stay plain comments. The line count is kept, so warnings point at the header.

Every header of the given folders is converted into a copy under --out in one run (a filter
started by doxygen once per file spent most of the reference's time starting Python); other
files doxygen reads (Markdown pages) are copied as they are.
"""
import argparse
import fnmatch
import os
import re
import sys

KEEP = re.compile(r'^\s*//\s*(-{3,}|=+|NOLINT)')
LINE_COMMENT = re.compile(r'^(\s*)//(?![/!])(.*)$')
# A member or enumerator with a comment after it on the same line.
TRAILING = re.compile(r'^(\s*[^/\s#].*?[;,])(\s*)//(?![/!])\s?(.*)$')
STATEMENT = re.compile(r'^\s*(case\b|return\b|if\b|for\b|while\b|else\b|do\b|\}|break\b)')


# A one-line declaration of a function: its name.
FUNCTION = re.compile(r'^\s*(?:[\w:<>,*&\s]+?\s)?[*&]?(~?\w+)\s*\([^;{]*\)[^;{/]*(;|\{.*\}\s*;?)\s*$')


def property_name(name):
    """The property a getter, setter or event accessor belongs to: SetX, OnX and X give X."""
    for prefix in ('SetOn', 'Set', 'On'):
        if name.startswith(prefix) and name[len(prefix):len(prefix) + 1].isupper():
            return name[len(prefix):]
    return name


def convert(lines):
    out = []
    # The function documented by the comment right above it, while the declarations that follow
    # it without a break (a property's getter, setter and event, say) share that comment. A
    # comment between a getter and its setter speaks of the setter alone: it is not shared on.
    shared = None
    comment = []
    previous = None  # the name of the function on the line before, if any
    for line in lines:
        # The reference is of the public interface: what derived classes override is left to
        # the headers.
        if line.strip() == 'protected:':
            out.append(line.replace('protected:', 'private:'))
            shared, comment, previous = None, [], None
            continue
        if line.strip() == '#pragma once':
            out.append('/// @file')
            continue
        if KEEP.match(line):
            out.append(line)
            shared, comment, previous = None, [], None
            continue
        m = LINE_COMMENT.match(line)
        if m:
            out.append(f'{m.group(1)}///{m.group(2)}')
            comment.append(m.group(2).strip())
            continue
        function = FUNCTION.match(line)
        name = function.group(1) if function else None
        if function and shared and not comment:
            out.append(f'{line}  ///< {shared}')
            previous = name
            continue
        setter_only = (function and comment and previous is not None and name != previous and
                       property_name(name) == property_name(previous))
        shared = ' '.join(comment) if function and comment and not setter_only else None
        previous = name
        comment = []
        m = TRAILING.match(line)
        if m and not STATEMENT.match(line):
            out.append(f'{m.group(1)}{m.group(2)}///< {m.group(3)}')
            shared = None
            continue
        out.append(line)
    return out


def write_if_changed(path, text):
    try:
        with open(path, encoding='utf-8', errors='replace') as f:
            if f.read() == text:
                return
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w', encoding='utf-8') as f:
        f.write(text)


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument('--source', required=True, help="the project's source folder")
    p.add_argument('--out', required=True, help='where the converted tree goes')
    p.add_argument('--exclude', action='append', default=[], help='a path pattern to leave out')
    p.add_argument('folders', nargs='+', help='folders of the source to convert')
    a = p.parse_args()
    written = set()
    for folder in a.folders:
        for root, _, files in os.walk(os.path.join(a.source, folder)):
            for name in sorted(files):
                if not name.endswith(('.h', '.md')):
                    continue
                path = os.path.join(root, name)
                rel = os.path.relpath(path, a.source)
                if any(fnmatch.fnmatch('/' + rel, pattern) for pattern in a.exclude):
                    continue
                with open(path, encoding='utf-8', errors='replace') as f:
                    text = f.read()
                if name.endswith('.h'):
                    text = '\n'.join(convert(text.split('\n')))
                written.add(os.path.join(a.out, rel))
                write_if_changed(os.path.join(a.out, rel), text)
    # A header removed from the source leaves the reference too.
    for root, _, files in os.walk(a.out):
        for name in files:
            if os.path.join(root, name) not in written:
                os.remove(os.path.join(root, name))
    return 0


if __name__ == '__main__':
    sys.exit(main())
